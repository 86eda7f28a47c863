// One reading of the proxy variables for both channels, as curl reads them: which hosts go
// direct, which proxy and account the request object takes, and the flags that give the page
// view's engine the same route.
#include <gtest/gtest.h>

#include <QNetworkProxy>

#include "integration/support/ProxyVariables.h"
#include "platform/network/EngineProxyFlags.h"
#include "platform/network/ProxyEnvironment.h"
#include "platform/network/SystemProxyRoute.h"

namespace tavimo::test {
namespace {

bool proxied(const char* url) {
    SystemProxyRoute route;
    const QList<QNetworkProxy> proxies =
        route.queryProxy(QNetworkProxyQuery(QUrl(QString::fromLatin1(url))));
    return !proxies.isEmpty() && proxies.first().type() != QNetworkProxy::NoProxy;
}

TEST(ProxyReading, NoProxyListsTheHostsReachedDirectly) {
    struct Case {
        const char* noProxy;
        const char* url;
        bool direct;
    };
    const Case cases[] = {
        {"*", "http://blog.example.com/", true},
        {"*", "https://10.1.2.3/", true},
        {"example.com", "http://example.com/", true},
        {"example.com", "http://blog.example.com/1", true},
        {"example.com", "http://notexample.com/", false},
        {"example.com", "http://example.com.evil.net/", false},
        {".example.com", "http://example.com/", true},
        {".example.com", "https://a.b.example.com/", true},
        {"EXAMPLE.com.", "http://Blog.Example.COM/", true},
        {"example.com:8080", "http://blog.example.com:8080/", true},
        {"example.com:8080", "http://blog.example.com/", false},
        {"other.org, example.com", "http://example.com/", true},
        {"other.org example.com", "http://example.com/", true},
        {"10.1.2.3", "http://10.1.2.3:81/", true},
        {"10.1.2.3", "http://10.1.2.30/", false},
        {"10.0.0.0/8", "http://10.200.1.1/", true},
        {"10.0.0.0/8", "http://11.0.0.1/", false},
        {"fd00::/8", "http://[fd12::1]/", true},
        {"[2001:db8::1]", "http://[2001:db8::1]:80/", true},
        {"2001:db8::1", "http://[2001:db8::1]/", true},
        {"2001:db8::1", "http://[2001:db8::2]/", false},
        {"", "http://example.com/", false},
        {"", "http://127.0.0.1:18082/", true},  // loopback, as always
        {"<-loopback>", "http://127.0.0.1:18082/", false},
        {"<-loopback>,localhost", "http://localhost:18086/", true},
    };
    for (const auto& c : cases) {
        ProxyVariables variables({{"http_proxy", "http://127.0.0.1:3128"},
                                  {"https_proxy", "http://127.0.0.1:3128"},
                                  {"no_proxy", c.noProxy}});
        EXPECT_EQ(proxied(c.url), !c.direct) << "no_proxy=" << c.noProxy << " " << c.url;
    }
}

TEST(ProxyReading, EachSchemeTakesItsOwnVariable) {
    struct Case {
        std::initializer_list<std::pair<const char*, const char*>> variables;
        const char* url;
        const char* proxyHost;  // nullptr: direct
    };
    const Case cases[] = {
        {{{"http_proxy", "http://a:1"}}, "http://example.com/", "a"},
        {{{"http_proxy", "http://a:1"}}, "https://example.com/", nullptr},
        {{{"HTTP_PROXY", "http://a:1"}}, "http://example.com/", "a"},
        {{{"http_proxy", "http://a:1"}, {"HTTP_PROXY", "http://d:1"}}, "http://example.com/", "a"},
        {{{"HTTPS_PROXY", "http://b:2"}}, "https://example.com/", "b"},
        {{{"all_proxy", "c:3"}}, "https://example.com/", "c"},
        {{{"ALL_PROXY", "c:3"}, {"http_proxy", "a:1"}}, "http://example.com/", "a"},
        {{{"https_proxy", "b:2"}, {"NO_PROXY", "example.com"}}, "https://example.com/", nullptr},
    };
    for (const auto& c : cases) {
        ProxyVariables variables(c.variables);
        SystemProxyRoute route;
        const QNetworkProxy proxy =
            route.queryProxy(QNetworkProxyQuery(QUrl(QString::fromLatin1(c.url)))).value(0);
        if (!c.proxyHost) {
            EXPECT_EQ(proxy.type(), QNetworkProxy::NoProxy) << c.url;
        } else {
            EXPECT_EQ(proxy.type(), QNetworkProxy::HttpProxy) << c.url;
            EXPECT_EQ(proxy.hostName().toStdString(), c.proxyHost) << c.url;
        }
    }
}

TEST(ProxyReading, TheProxyUrlsAccountGoesWithTheProxy) {
    ProxyVariables variables({{"http_proxy", "http://office%40corp:p%3Ass@proxy.corp:3128"}});
    SystemProxyRoute route;
    const QNetworkProxy proxy =
        route.queryProxy(QNetworkProxyQuery(QUrl(QStringLiteral("http://example.com/")))).value(0);
    EXPECT_EQ(proxy.hostName(), QStringLiteral("proxy.corp"));
    EXPECT_EQ(proxy.port(), 3128);
    EXPECT_EQ(proxy.user(), QStringLiteral("office@corp"));
    EXPECT_EQ(proxy.password(), QStringLiteral("p:ss"));
}

TEST(ProxyReading, ThePageViewsEngineIsGivenTheSameRoute) {
    struct Case {
        const char* httpProxy;
        const char* httpsProxy;
        const char* noProxy;
        const char* flags;
    };
    const Case cases[] = {
        {"", "", "example.com", ""},  // no variable: the desktop's settings, for both
        {"http://u:secret@p:3128", "http://u:secret@p:3128", "*", "--no-proxy-server"},
        {"http://u:secret@p:3128", "", "",
         "--proxy-server=http=p:3128"},  // https goes direct, as for the request object
        {"p:3128", "socks5://s:1080", "example.com,.b.org:81,10.0.0.0/8,10.1.2.3,::1,<-loopback>",
         "--proxy-server=http=p:3128;https=socks5://s:1080 "
         "--proxy-bypass-list=<-loopback>;example.com;"
         "*.example.com;b.org:81;*.b.org:81;10.0.0.0/8;10.1.2.3;[::1]"},
    };
    for (const auto& c : cases) {
        const ProxyEnvironment environment = parseProxyEnvironment(
            QString::fromLatin1(c.httpProxy), QString::fromLatin1(c.httpsProxy), {},
            QString::fromLatin1(c.noProxy));
        const QByteArray flags = engineProxyFlags(environment);
        EXPECT_EQ(flags.toStdString(), c.flags) << c.noProxy;
        EXPECT_FALSE(flags.contains("secret"));
    }
}

}  // namespace
}  // namespace tavimo::test
