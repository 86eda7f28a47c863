#include "platform/network/SystemProxyRoute.h"

#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QtGlobal>

namespace tavimo {
namespace {

bool isLoopback(const QString& host) {
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 ||
        host.endsWith(QLatin1String(".localhost"), Qt::CaseInsensitive))
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

bool loopbackForcedThroughProxy() {
    const QByteArray noProxy =
        qEnvironmentVariable("no_proxy", qEnvironmentVariable("NO_PROXY")).toLatin1();
    return noProxy.contains("<-loopback>");
}

}  // namespace

QList<QNetworkProxy> SystemProxyRoute::queryProxy(const QNetworkProxyQuery& query) {
    if (isLoopback(query.peerHostName()) && !loopbackForcedThroughProxy())
        return {QNetworkProxy(QNetworkProxy::NoProxy)};
    return systemProxyForQuery(query);
}

void useSystemProxyRoute(QNetworkAccessManager& network) {
    // The page view's engine follows the system's configuration only when Qt does.
    QNetworkProxyFactory::setUseSystemConfiguration(true);
    network.setProxyFactory(new SystemProxyRoute);
}

}  // namespace tavimo
