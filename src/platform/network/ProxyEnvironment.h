#pragma once
// The proxy variables of the environment, read the same way for every channel, as curl reads
// them: http_proxy for http, https_proxy for https, all_proxy for either when its own is
// unset (each in lower case, else upper case: the desktop's other programs take HTTP_PROXY
// too); no_proxy lists the hosts reached directly, separated by commas (or blanks):
//   *               every host
//   example.com     example.com and every name below it (a leading dot means the same)
//   example.com:81  the same names, on port 81 only
//   10.1.2.3, ::1   that address; 10.0.0.0/8, fd00::/8 every address of the range
// Loopback (localhost, 127.0.0.0/8, ::1) is direct whatever the list says, unless it holds
// "<-loopback>".
#include <QHostAddress>
#include <QList>
#include <QString>
#include <QUrl>
#include <optional>

namespace tavimo {

struct NoProxyEntry {
    QString host;                                   // lower case, no leading dot, no brackets
    int port = -1;                                  // -1: any
    std::optional<QPair<QHostAddress, int>> range;  // an address range (CIDR)
};

struct ProxyEnvironment {
    QUrl httpProxy;   // empty: none
    QUrl httpsProxy;  // empty: none
    QList<NoProxyEntry> direct;
    bool everythingDirect = false;  // "*"
    bool loopbackThroughProxy = false;

    // Whether any proxy variable is set; if none, the desktop's settings decide.
    bool setsProxy() const { return !httpProxy.isEmpty() || !httpsProxy.isEmpty(); }
    // The proxy URL for `url`, or an empty one when it goes direct.
    QUrl proxyFor(const QUrl& url) const;
    // Whether `host` (a name or an address) on `port` is reached directly.
    bool goesDirect(const QString& host, int port) const;
};

// The variables of this process's environment.
ProxyEnvironment readProxyEnvironment();
// The same from given values (tests, and the reading above).
ProxyEnvironment parseProxyEnvironment(const QString& httpProxy, const QString& httpsProxy,
                                       const QString& allProxy, const QString& noProxy);

bool isLoopbackHost(const QString& host);

}  // namespace tavimo
