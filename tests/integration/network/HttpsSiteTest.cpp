// The site over https: a certificate made for the test and trusted by the test alone (added to
// this process's Qt configuration, and accepted in the page view only for that certificate),
// never by the system.
#include <gtest/gtest.h>
#include <httplib.h>

#include <QNetworkAccessManager>
#include <QProcess>
#include <QSignalSpy>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTest>
#include <QWebEngineCertificateError>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <atomic>
#include <thread>

#include "access/Recipes.h"
#include "integration/support/ProgramRig.h"
#include "platform/network/NetworkRequestObject.h"
#include "platform/network/SystemProxyRoute.h"
#include "platform/window/WebOnlyPage.h"

namespace tavimo::test {
namespace {

// A self-signed certificate for 127.0.0.1 and localhost, made with openssl for this test.
struct TestCertificate {
    TempFolder folder{"tavimo-tls"};
    std::string cert = (folder.path() / "cert.pem").string();
    std::string key = (folder.path() / "key.pem").string();

    TestCertificate() {
        const int exit = QProcess::execute(
            QStringLiteral("openssl"),
            {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
             QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
             QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
             QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
             QStringLiteral("/CN=Tavimo test site"), QStringLiteral("-addext"),
             QStringLiteral("subjectAltName=IP:127.0.0.1,DNS:localhost"), QStringLiteral("-keyout"),
             QString::fromStdString(key), QStringLiteral("-out"), QString::fromStdString(cert)});
        // Throwing here stops the fixture from being built, so the test body never runs and no
        // server is started with half-written files.
        if (exit != 0) throw std::runtime_error("openssl could not make the test certificate");
    }

    // fromPath returns a list; value(0) returns a null certificate if the file holds none, rather
    // than failing.
    QSslCertificate certificate() const {
        return QSslCertificate::fromPath(QString::fromStdString(cert)).value(0);
    }
};

class HttpsSite : public ::testing::Test {
protected:
    // Puts back the default captured when the fixture was built, so trust added by one test does
    // not carry over to later tests in the same process.
    void TearDown() override { QSslConfiguration::setDefaultConfiguration(m_systemDefault); }

    // Trusted by the request object and the update download of this process from now on.
    void trust(const TestCertificate& certificate) {
        // Starts from the captured default rather than the current one, so calling trust again
        // adds only this certificate and not those of earlier calls.
        QSslConfiguration config = m_systemDefault;
        config.addCaCertificate(certificate.certificate());
        QSslConfiguration::setDefaultConfiguration(config);
    }

    // With both files set, the demo site serves over TLS, which the first test checks through the
    // https prefix of its authorities.
    static demo::DemoSiteOptions overTls(const TestCertificate& certificate) {
        demo::DemoSiteOptions options;
        options.tlsCertFile = certificate.cert;
        options.tlsKeyFile = certificate.key;
        return options;
    }

    // The page view accepts the test's own certificate, and no other.
    static void acceptInPageView(ProgramRig& rig, const TestCertificate& certificate) {
        // The handler is connected with the page as its context, so it goes away with the page.
        QWebEnginePage* page = rig.window().pageView()->page();
        QObject::connect(page, &QWebEnginePage::certificateError, page,
                         [expected = certificate.certificate()](QWebEngineCertificateError error) {
                             // Only the first certificate of the chain, the site's own, is
                             // compared. An error with an empty chain or any other certificate is
                             // not accepted, so that load fails as it would without this handler.
                             const auto chain = error.certificateChain();
                             if (!chain.isEmpty() && chain.first() == expected)
                                 error.acceptCertificate();
                         });
    }

    // gtest builds a new fixture for each test, so each test gets its own key pair in its own
    // temporary folder.
    TestCertificate certificate;

private:
    // Read when the fixture is built, before any test body calls trust, so it holds the
    // configuration without the test certificate.
    QSslConfiguration m_systemDefault = QSslConfiguration::defaultConfiguration();
};

TEST_F(HttpsSite, LoginHarvestAndACreditedVisitOverHttps) {
    trust(certificate);
    ProgramRig rig(0.001, overTls(certificate));
    acceptInPageView(rig, certificate);
    const demo::Authorities hosts = rig.site().authorities();
    // rfind(prefix, 0) == 0 tests for a prefix. Without this check, the rest of the test could
    // pass over plain http.
    ASSERT_EQ(hosts.space.rfind("https://", 0), 0u) << hosts.space;

    rig.login();
    EXPECT_EQ(rig.status(), "提取完毕,共提取到25个好友.");
    const demo::Record record = rig.site().status();
    ASSERT_EQ(record.logins.size(), 1u);
    EXPECT_TRUE(record.logins[0].ok);
    ASSERT_EQ(record.friendPages.size(), 3u);
    for (const auto& page : record.friendPages) {
        EXPECT_EQ(page.account, "demo");
        // The Referer names the https space page, so the harvest requests stay on https from page
        // to page.
        EXPECT_EQ(page.referer, hosts.space + "/friend/myfriend.html");  // the Referer is https too
    }
    EXPECT_EQ(record.updateChecks.size(), 1u);  // the maker's update file came over https

    const int blog = rig.window().listValue(0);
    const std::string url = blogUrl(rig.program().context().site, blog);
    EXPECT_EQ(url, hosts.blog + "/" + std::to_string(blog));
    // The visit is made by the page view, so a recorded visit shows that the page view accepted
    // the test certificate.
    rig.window().navigate(url);
    // qWaitFor keeps processing events while it polls the site's record, for up to 20 s, until a
    // visit by "demo" to that blog appears.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            for (const auto& v : rig.site().status().visits)
                if (v.blogId == blog && v.visitor == "demo") return true;
            return false;
        },
        20000));
}

TEST_F(HttpsSite, AnUntrustedCertificateFailsTheLogin) {
    // trust is not called, so the default configuration lacks the test certificate and the TLS
    // handshake fails.
    ProgramRig rig(0.001, overTls(certificate));
    rig.login();
    EXPECT_EQ(rig.status(), "登录失败,网络无响应！");
    EXPECT_EQ(rig.saved("帐号"), "");
    const demo::Record record = rig.site().status();
    // The handshake fails before any HTTP request is written, so the site records no login
    // attempt.
    EXPECT_TRUE(record.logins.empty());  // nothing was sent over the untrusted line
    EXPECT_TRUE(record.updateChecks.empty());
    EXPECT_TRUE(rig.boxes.empty());  // a failed update check asks nothing
}

// A page reached over https never sends the next hop over plain http, through either channel;
// a redirect within https is followed by both.
TEST_F(HttpsSite, NeitherChannelFollowsARedirectFromHttpsToHttp) {
    // This trust covers only the request object; the page view below is a separate channel.
    trust(certificate);
    httplib::Server plain;
    std::atomic<int> plainHits = 0;
    plain.Get("/", [&](const httplib::Request&, httplib::Response& res) {
        ++plainHits;
        res.set_content("plain", "text/plain");
    });
    // bind_to_any_port lets the system choose a free port and returns it, so the redirect target
    // can name it.
    const int plainPort = plain.bind_to_any_port("127.0.0.1");
    httplib::SSLServer secure(certificate.cert.c_str(), certificate.key.c_str());
    ASSERT_TRUE(secure.is_valid());
    std::atomic<int> pageHits = 0;
    secure.Get("/down", [&](const httplib::Request&, httplib::Response& res) {
        // Sends the next hop from https to a plain http server; the plain server's hit counter
        // shows whether either channel went there.
        res.set_redirect("http://127.0.0.1:" + std::to_string(plainPort) + "/", 302);
    });
    secure.Get("/up", [&](const httplib::Request&, httplib::Response& res) {
        // A relative target stays on the same https origin, so following it is allowed.
        res.set_redirect("/page", 302);
    });
    secure.Get("/page", [&](const httplib::Request&, httplib::Response& res) {
        ++pageHits;
        res.set_content("secure page", "text/plain");
    });
    const int securePort = secure.bind_to_any_port("127.0.0.1");
    // The servers listen on their own threads because the Qt side waits on this thread while it
    // sends and loads.
    std::thread plainThread([&] { plain.listen_after_bind(); });
    std::thread secureThread([&] { secure.listen_after_bind(); });
    while (!plain.is_running() || !secure.is_running()) std::this_thread::yield();

    {
        QNetworkAccessManager nam;
        useSystemProxyRoute(nam);
        NetworkRequestObject request(nam, 5000);
        const std::string origin = "https://127.0.0.1:" + std::to_string(securePort);
        request.open("GET", origin + "/up", false);
        request.send("");
        EXPECT_EQ(request.responseBody(), "secure page");
        request.open("GET", origin + "/down", false);
        request.send("");
        // The refused hop gives an empty body and counts as unanswered, the same result as a site
        // that gives no reply.
        EXPECT_EQ(request.responseBody(), "");
        EXPECT_FALSE(request.answered());
    }  // the manager closes its connections
    {
        QWebEngineProfile profile;
        WebOnlyPage page(&profile);
        const auto load = [&](const char* path) {
            // The spy is created before load so the loadFinished signal cannot be missed, and each
            // load gets its own spy.
            QSignalSpy finished(&page, &QWebEnginePage::loadFinished);
            page.load(QUrl(QStringLiteral("https://127.0.0.1:%1%2")
                               .arg(securePort)
                               .arg(QString::fromLatin1(path))));
            EXPECT_TRUE(QTest::qWaitFor([&] { return !finished.isEmpty(); }, 20000)) << path;
        };
        const int before = pageHits;
        load("/up");
        EXPECT_EQ(pageHits, before + 1);
        EXPECT_EQ(page.url().path(), QStringLiteral("/page"));
        load("/down");
        // After /down, the page may stay on https or show an error, but it must not be on http.
        EXPECT_NE(page.url().scheme(), QStringLiteral("http"));
    }
    // stop makes listen_after_bind return, so the joins below do not block.
    plain.stop();
    secure.stop();
    plainThread.join();
    secureThread.join();
    // Checked last, after both channels have run, so a hop from either one would be counted.
    EXPECT_EQ(plainHits, 0);
}

}  // namespace
}  // namespace tavimo::test
