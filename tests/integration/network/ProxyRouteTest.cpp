// The request object and the page view take the same route: the system's proxy settings
// (here the environment, as a desktop without proxy settings gives it), with loopback direct
// unless the no-proxy list says "<-loopback>". A small forwarding proxy on 127.0.0.1 records
// what passes through it.
#include <gtest/gtest.h>

#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QUrl>
#include <memory>
#include <string>
#include <vector>

#include "access/Recipes.h"
#include "integration/support/ProgramRig.h"
#include "integration/support/ProxyVariables.h"
#include "platform/network/SystemProxyRoute.h"

namespace tavimo::test {
namespace {

// Forwards one request per connection: an absolute-form request goes on to its host in origin
// form, a CONNECT becomes a tunnel. Every request line is recorded as it came.
class ForwardingProxy {
public:
    ForwardingProxy() {
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (QTcpSocket* client = m_server.nextPendingConnection()) serve(client);
        });
    }

    std::string address() const {
        return "http://127.0.0.1:" + std::to_string(m_server.serverPort());
    }
    const std::vector<std::string>& requestLines() const { return m_lines; }
    bool saw(const std::string& line) const {
        for (const auto& l : m_lines)
            if (l.find(line) != std::string::npos) return true;
        return false;
    }

private:
    void serve(QTcpSocket* client) {
        auto head = std::make_shared<QByteArray>();
        auto upstream = std::make_shared<QPointer<QTcpSocket>>();
        QObject::connect(client, &QTcpSocket::disconnected, client, &QObject::deleteLater);
        QObject::connect(client, &QTcpSocket::readyRead, client, [=, this] {
            if (*upstream) {
                (*upstream)->write(client->readAll());
                return;
            }
            head->append(client->readAll());
            const qsizetype end = head->indexOf("\r\n\r\n");
            if (end < 0) return;
            const QByteArray line = head->left(head->indexOf("\r\n"));
            m_lines.push_back(line.toStdString());
            const QList<QByteArray> parts = line.split(' ');
            if (parts.size() != 3) return client->disconnectFromHost();

            auto* up = new QTcpSocket(client);
            *upstream = up;
            QObject::connect(up, &QTcpSocket::readyRead, client,
                             [client, up] { client->write(up->readAll()); });
            QObject::connect(up, &QTcpSocket::disconnected, client,
                             [client] { client->disconnectFromHost(); });
            if (parts[0] == "CONNECT") {
                const QUrl target(QStringLiteral("//") + QString::fromLatin1(parts[1]));
                QObject::connect(up, &QTcpSocket::connected, client, [client] {
                    client->write("HTTP/1.1 200 Connection established\r\n\r\n");
                });
                up->connectToHost(target.host(), static_cast<quint16>(target.port()));
                up->write(head->mid(end + 4));
                return;
            }
            const QUrl target(QString::fromLatin1(parts[1]));
            QByteArray forwarded = parts[0] + ' ' +
                                   target.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority) +
                                   ' ' + parts[2] + "\r\n";
            // One request per connection: the reply's "Connection: close" tells the client.
            for (const QByteArray& header : head->mid(0, end).split('\n').mid(1)) {
                const QByteArray lower = header.trimmed().toLower();
                if (lower.startsWith("connection:") || lower.startsWith("proxy-connection:"))
                    continue;
                forwarded += header.trimmed() + "\r\n";
            }
            forwarded += "Connection: close\r\n\r\n" + head->mid(end + 4);
            up->connectToHost(target.host(), static_cast<quint16>(target.port(80)));
            up->write(forwarded);
        });
    }

    QTcpServer m_server;
    std::vector<std::string> m_lines;
};

// The proxy for both schemes, and the hosts that go direct.
class ProxyEnvironment {
public:
    ProxyEnvironment(const std::string& proxy, const char* noProxy)
        : m_variables({{"http_proxy", proxy.c_str()},
                       {"https_proxy", proxy.c_str()},
                       {"no_proxy", noProxy}}) {}

private:
    ProxyVariables m_variables;
};

bool credited(const demo::Record& record, int blog) {
    for (const auto& v : record.visits)
        if (v.blogId == blog && v.visitor == "demo") return true;
    return false;
}

TEST(ProxyRoute, RequestsAndPageViewVisitsTakeTheSameRoute) {
    struct Case {
        const char* noProxy;
        bool throughProxy;
    };
    // The engine's own token forces loopback through the proxy; without it loopback is direct.
    const Case cases[] = {{"<-loopback>", true}, {"", false}};
    for (const auto& c : cases) {
        ForwardingProxy proxy;
        ProxyEnvironment environment(proxy.address(), c.noProxy);
        ProgramRig rig;  // a new page view profile reads the environment as it starts
        const demo::Authorities hosts = rig.site().authorities();
        rig.login();
        EXPECT_EQ(rig.status(), "提取完毕,共提取到25个好友.") << c.noProxy;
        const int blog = rig.window().listValue(0);
        rig.window().navigate(blogUrl(rig.program().context().site, blog));
        EXPECT_TRUE(QTest::qWaitFor([&] { return credited(rig.site().status(), blog); }, 20000))
            << c.noProxy;

        const std::string login = "POST http://" + hosts.signIn + "/login.aspx?gourl=";
        const std::string friends = "GET http://" + hosts.space + "/friend/myfriend.html?page=1 ";
        const std::string visit = "GET http://" + hosts.blog + "/" + std::to_string(blog) + " ";
        EXPECT_EQ(proxy.saw(login), c.throughProxy) << c.noProxy;
        EXPECT_EQ(proxy.saw(friends), c.throughProxy) << c.noProxy;
        EXPECT_EQ(proxy.saw(visit), c.throughProxy) << c.noProxy;
        if (!c.throughProxy)
            EXPECT_TRUE(proxy.requestLines().empty()) << proxy.requestLines().front();
    }
}

TEST(ProxyRoute, LoopbackNamesAndAddressesStayDirect) {
    const std::pair<const char*, bool> cases[] = {
        {"http://127.0.0.1:18082/", false},  {"http://127.8.9.10/", false},
        {"http://localhost/", false},        {"https://LOCALHOST:1/", false},
        {"http://blog.localhost/", false},   {"http://[::1]:80/", false},
        {"http://example.com/", true},       {"https://10.0.0.1/", true},
        {"http://localhost.example/", true}, {"http://[::2]/", true},
    };
    for (const char* noProxy : {"", "<-loopback>"}) {
        ProxyEnvironment environment("http://127.0.0.1:3128", noProxy);
        SystemProxyRoute route;
        for (const auto& [url, remote] : cases) {
            const QList<QNetworkProxy> proxies =
                route.queryProxy(QNetworkProxyQuery(QUrl(QString::fromLatin1(url))));
            ASSERT_FALSE(proxies.isEmpty()) << url;
            const bool proxied = proxies.first().type() == QNetworkProxy::HttpProxy;
            EXPECT_EQ(proxied, remote || *noProxy != '\0') << url << " no_proxy=" << noProxy;
        }
    }
}

}  // namespace
}  // namespace tavimo::test
