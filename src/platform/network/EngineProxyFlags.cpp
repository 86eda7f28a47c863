#include "platform/network/EngineProxyFlags.h"

#include <QStringList>

namespace tavimo {
namespace {

QString hostText(const QString& host) { return host.contains(u':') ? u'[' + host + u']' : host; }

QString proxyServer(const QUrl& proxy) {
    const QString scheme = proxy.scheme().toLower();
    const QString prefix =
        scheme.startsWith(QLatin1String("socks")) ? scheme + QStringLiteral("://") : QString();
    return prefix + hostText(proxy.host()) + u':' + QString::number(proxy.port(1080));
}

QStringList bypassRules(const ProxyEnvironment& environment) {
    QStringList rules;
    // The engine lets the last rule that matches decide: loopback through the proxy comes
    // first, so that a host listed after it still goes direct.
    if (environment.loopbackThroughProxy) rules << QStringLiteral("<-loopback>");
    for (const NoProxyEntry& entry : environment.direct) {
        if (entry.range) {
            rules << entry.range->first.toString() + u'/' + QString::number(entry.range->second);
            continue;
        }
        if (entry.host.isEmpty()) continue;
        const QString port = entry.port == -1 ? QString() : u':' + QString::number(entry.port);
        rules << hostText(entry.host) + port;
        // A name covers the names below it; an address only itself.
        if (QHostAddress(entry.host).isNull()) rules << QStringLiteral("*.") + entry.host + port;
    }
    return rules;
}

}  // namespace

QByteArray engineProxyFlags(const ProxyEnvironment& environment) {
    if (!environment.setsProxy()) return {};
    if (environment.everythingDirect) return "--no-proxy-server";
    QStringList servers;
    if (!environment.httpProxy.isEmpty())
        servers << QStringLiteral("http=") + proxyServer(environment.httpProxy);
    if (!environment.httpsProxy.isEmpty())
        servers << QStringLiteral("https=") + proxyServer(environment.httpsProxy);
    QByteArray flags = "--proxy-server=" + servers.join(u';').toUtf8();
    const QStringList rules = bypassRules(environment);
    if (!rules.isEmpty()) flags += " --proxy-bypass-list=" + rules.join(u';').toUtf8();
    return flags;
}

}  // namespace tavimo
