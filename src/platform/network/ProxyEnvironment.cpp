#include "platform/network/ProxyEnvironment.h"

#include <QRegularExpression>
#include <QtGlobal>

namespace tavimo {
namespace {

QString variable(const char* lower, const char* upper) {
    const QString value = qEnvironmentVariable(lower);
    return value.isEmpty() ? qEnvironmentVariable(upper) : value;
}

QUrl proxyUrl(const QString& text) {
    if (text.trimmed().isEmpty()) return {};
    // "host:port" alone means an http proxy, as curl takes it.
    const QString withScheme = text.contains(QLatin1String("://"))
                                   ? text.trimmed()
                                   : QStringLiteral("http://") + text.trimmed();
    QUrl url(withScheme, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()) return {};
    return url;
}

QString withoutBrackets(QString host) {
    if (host.startsWith(u'[') && host.endsWith(u']')) host = host.mid(1, host.size() - 2);
    return host;
}

NoProxyEntry entryOf(QString token) {
    NoProxyEntry entry;
    if (token.contains(u'/')) {
        const auto range = QHostAddress::parseSubnet(withoutBrackets(token));
        if (!range.first.isNull()) {
            entry.range = range;
            return entry;
        }
    }
    while (token.startsWith(u'.')) token.remove(0, 1);
    // A port after the last colon, unless the rest is a bare IPv6 address.
    const qsizetype colon = token.lastIndexOf(u':');
    const bool bareIpv6 = token.count(u':') > 1 && !token.startsWith(u'[');
    if (colon > 0 && !bareIpv6) {
        bool ok = false;
        const int port = token.mid(colon + 1).toInt(&ok);
        if (ok) {
            entry.port = port;
            token.truncate(colon);
        }
    }
    if (token.endsWith(u'.')) token.chop(1);
    entry.host = withoutBrackets(token).toLower();
    return entry;
}

bool matches(const NoProxyEntry& entry, const QString& host, int port) {
    const QHostAddress address(host);
    if (entry.range) return !address.isNull() && address.isInSubnet(*entry.range);
    if (entry.port != -1 && entry.port != port) return false;
    if (entry.host.isEmpty()) return false;
    const QHostAddress entryAddress(entry.host);
    if (!entryAddress.isNull() || !address.isNull()) return entryAddress == address;
    return host == entry.host || host.endsWith(u'.' + entry.host);
}

}  // namespace

bool isLoopbackHost(const QString& host) {
    const QString name = withoutBrackets(host);
    if (name.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 ||
        name.endsWith(QLatin1String(".localhost"), Qt::CaseInsensitive))
        return true;
    const QHostAddress address(name);
    return !address.isNull() && address.isLoopback();
}

ProxyEnvironment parseProxyEnvironment(const QString& httpProxy, const QString& httpsProxy,
                                       const QString& allProxy, const QString& noProxy) {
    ProxyEnvironment environment;
    const QUrl all = proxyUrl(allProxy);
    environment.httpProxy = httpProxy.trimmed().isEmpty() ? all : proxyUrl(httpProxy);
    environment.httpsProxy = httpsProxy.trimmed().isEmpty() ? all : proxyUrl(httpsProxy);
    static const QRegularExpression separators(QStringLiteral("[,\\s]+"));
    for (const QString& token : noProxy.split(separators, Qt::SkipEmptyParts)) {
        if (token == QStringLiteral("*"))
            environment.everythingDirect = true;
        else if (token == QStringLiteral("<-loopback>"))
            environment.loopbackThroughProxy = true;
        else
            environment.direct.push_back(entryOf(token));
    }
    return environment;
}

ProxyEnvironment readProxyEnvironment() {
    return parseProxyEnvironment(
        variable("http_proxy", "HTTP_PROXY"), variable("https_proxy", "HTTPS_PROXY"),
        variable("all_proxy", "ALL_PROXY"), variable("no_proxy", "NO_PROXY"));
}

bool ProxyEnvironment::goesDirect(const QString& host, int port) const {
    if (isLoopbackHost(host) && !loopbackThroughProxy) return true;
    if (everythingDirect) return true;
    const QString name = withoutBrackets(host).toLower();
    for (const NoProxyEntry& entry : direct)
        if (matches(entry, name, port)) return true;
    return false;
}

QUrl ProxyEnvironment::proxyFor(const QUrl& url) const {
    const bool https = url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
    const QUrl& proxy = https ? httpsProxy : httpProxy;
    if (proxy.isEmpty() || goesDirect(url.host(), url.port(https ? 443 : 80))) return {};
    return proxy;
}

}  // namespace tavimo
