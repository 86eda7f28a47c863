#pragma once
// The route to the site: the proxy variables of the environment as ProxyEnvironment reads
// them (the page view's engine is given the same route at start), or, when none is set, the
// desktop's proxy settings; so that the request object and the page view reach the site the
// same way.
#include <QNetworkProxyFactory>

class QNetworkAccessManager;

namespace tavimo {

// Loopback (localhost, 127.0.0.0/8, ::1) is always direct, as the page view's engine keeps
// it, unless the no-proxy list holds the engine's own "<-loopback>", which sends loopback
// through the proxy on both sides. A proxy URL's account (user:password@) goes with the proxy.
class SystemProxyRoute : public QNetworkProxyFactory {
public:
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery& query) override;
};

// Sends the page view and `network` along the system's route.
void useSystemProxyRoute(QNetworkAccessManager& network);

}  // namespace tavimo
