#pragma once
// The route to the site: the system's proxy configuration (environment and desktop settings),
// the same one the page view's engine takes, so that the request object and the page view
// reach the site the same way.
#include <QNetworkProxyFactory>

class QNetworkAccessManager;

namespace tavimo {

// Loopback (localhost, 127.0.0.0/8, ::1) is always direct, as the page view's engine keeps
// it, unless the no-proxy list holds the engine's own "<-loopback>", which sends loopback
// through the proxy on both sides.
class SystemProxyRoute : public QNetworkProxyFactory {
public:
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery& query) override;
};

// Sends the page view and `network` along the system's route.
void useSystemProxyRoute(QNetworkAccessManager& network);

}  // namespace tavimo
