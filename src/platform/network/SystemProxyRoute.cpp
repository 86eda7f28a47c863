#include "platform/network/SystemProxyRoute.h"

#include <QNetworkAccessManager>

#include "platform/network/ProxyEnvironment.h"

namespace tavimo {
namespace {

QNetworkProxy proxyOf(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    const auto type = scheme.startsWith(QLatin1String("socks")) ? QNetworkProxy::Socks5Proxy
                                                                : QNetworkProxy::HttpProxy;
    return QNetworkProxy(type, url.host(), static_cast<quint16>(url.port(1080)), url.userName(),
                         url.password());
}

}  // namespace

QList<QNetworkProxy> SystemProxyRoute::queryProxy(const QNetworkProxyQuery& query) {
    // Read at every query: a variable set for one test case is the next request's route.
    const ProxyEnvironment environment = readProxyEnvironment();
    const QString scheme = query.protocolTag().toLower();
    const int port = query.peerPort() >= 0 ? query.peerPort() : (scheme == u"https" ? 443 : 80);
    if (environment.setsProxy()) {
        QUrl target;
        target.setScheme(scheme);
        target.setHost(query.peerHostName());
        target.setPort(port);
        const QUrl proxy = environment.proxyFor(target);
        if (proxy.isEmpty()) return {QNetworkProxy(QNetworkProxy::NoProxy)};
        return {proxyOf(proxy)};
    }
    if (environment.goesDirect(query.peerHostName(), port))
        return {QNetworkProxy(QNetworkProxy::NoProxy)};
    return systemProxyForQuery(query);
}

void useSystemProxyRoute(QNetworkAccessManager& network) {
    // The page view's engine follows the system's configuration only when Qt does.
    QNetworkProxyFactory::setUseSystemConfiguration(true);
    network.setProxyFactory(new SystemProxyRoute);
}

}  // namespace tavimo
