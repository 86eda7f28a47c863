#include "platform/network/ProxyCredentials.h"

#include <QAuthenticator>

#include "platform/network/SystemProxyRoute.h"

namespace tavimo {

bool fillProxyCredentials(const QUrl& requestUrl, const QString& proxyHost,
                          QAuthenticator& authenticator) {
    SystemProxyRoute route;
    for (const QNetworkProxy& proxy : route.queryProxy(QNetworkProxyQuery(requestUrl))) {
        if (proxy.type() == QNetworkProxy::NoProxy || proxy.user().isEmpty()) continue;
        const QString withPort = proxy.hostName() + u':' + QString::number(proxy.port());
        if (proxy.hostName().compare(proxyHost, Qt::CaseInsensitive) != 0 &&
            withPort.compare(proxyHost, Qt::CaseInsensitive) != 0)
            continue;
        authenticator.setUser(proxy.user());
        authenticator.setPassword(proxy.password());
        return true;
    }
    return false;
}

}  // namespace tavimo
