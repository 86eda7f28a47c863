// The program against Debian's own servers on 127.0.0.1: nginx as the site's TLS end (HTTP/2,
// gzip) with a certificate of a company CA that only this test's trust store holds (given to
// the program through SSL_CERT_FILE, never the machine's store), and squid as an office proxy
// that wants an account. What the request object reaches, the page view must reach too: the
// site credits a visit only when the page view's load gets there.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QSslConfiguration>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <cctype>
#include <cstdio>
#include <map>
#include <optional>
#include <regex>
#include <sstream>

#include "access/Recipes.h"
#include "app/ApplicationSetup.h"
#include "integration/support/ProgramRig.h"
#include "integration/support/RealServers.h"

namespace tavimo::test {
namespace {

constexpr const char* kHarvested = "提取完毕,共提取到25个好友.";

// Sets variables for one case and puts back what was there.
class Environment {
public:
    Environment(std::initializer_list<std::pair<const char*, std::string>> values) {
        for (const char* name : kNames) {
            if (qEnvironmentVariableIsSet(name)) m_saved.emplace_back(name, qgetenv(name));
            qunsetenv(name);
        }
        for (const auto& [name, value] : values) qputenv(name, value.c_str());
    }
    ~Environment() {
        for (const char* name : kNames) qunsetenv(name);
        for (const auto& [name, value] : m_saved) qputenv(name, value);
        QSslConfiguration::setDefaultConfiguration(m_tls);
    }

private:
    static constexpr const char* kNames[] = {"SSL_CERT_FILE",
                                             "SSL_CERT_DIR",
                                             "http_proxy",
                                             "https_proxy",
                                             "no_proxy",
                                             "HTTP_PROXY",
                                             "HTTPS_PROXY",
                                             "NO_PROXY",
                                             "all_proxy",
                                             "ALL_PROXY",
                                             "QTWEBENGINE_CHROMIUM_FLAGS"};
    std::vector<std::pair<const char*, QByteArray>> m_saved;
    QSslConfiguration m_tls = QSslConfiguration::defaultConfiguration();
};

bool credited(const demo::Record& record, int blog) {
    for (const auto& v : record.visits)
        if (v.blogId == blog && v.visitor == "demo") return true;
    return false;
}

// Opens `url` in the page view and waits for the load to end; whether it showed the page.
bool loadInPageView(ProgramRig& rig, const std::string& url) {
    rig.window().navigate(url);
    // As a blog visit asks: how the page the view was sent to ended.
    const PageOutcome outcome = rig.window().pageOutcome();
    if (outcome.state != PageOutcome::State::Loaded)
        std::fprintf(stderr, "%s did not open: %s\n", url.c_str(), outcome.reason.c_str());
    return outcome.state == PageOutcome::State::Loaded;
}

int countLines(const std::string& log, std::initializer_list<const char*> parts) {
    int count = 0;
    size_t start = 0;
    while (start < log.size()) {
        size_t end = log.find('\n', start);
        if (end == std::string::npos) end = log.size();
        const std::string line = log.substr(start, end - start);
        bool all = true;
        for (const char* part : parts) all = all && line.find(part) != std::string::npos;
        count += all ? 1 : 0;
        start = end + 1;
    }
    return count;
}

// Lines of `log` naming `part` whose reply nginx compressed (a ratio, not "-", after the status).
int gzippedLines(const std::string& log, const std::string& part) {
    static const std::regex compressed(R"(" \d{3} \d+\.\d+ ")");
    int count = 0;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);)
        if (line.find(part) != std::string::npos && std::regex_search(line, compressed)) ++count;
    return count;
}

// The demo site behind nginx: every role's pages name nginx's https address for that role.
struct SiteBehindNginx {
    std::vector<int> front;
    std::unique_ptr<demo::DemoSite> site;
    std::optional<Nginx> nginx;

    explicit SiteBehindNginx(const std::pair<std::string, std::string>& certificate) {
        for (int i = 0; i < 7; ++i) front.push_back(freePort());
        demo::DemoSiteOptions options;
        options.ports = demo::Ports{0, 0, 0, 0, 0, 0, 0, 0};
        options.authorities = {origin(0), origin(1), origin(2), origin(3),
                               origin(4), origin(5), origin(6)};
        site = std::make_unique<demo::DemoSite>(options);
        if (!site->start()) throw std::runtime_error("the demo site did not start");
        const demo::Ports p = site->ports();
        nginx.emplace(
            front,
            std::vector<int>{p.signIn, p.space, p.blog, p.community, p.signOut, p.avatar, p.maker},
            certificate);
    }
    ~SiteBehindNginx() { site->stop(); }

    // The avatar host needs a name of four letters or more.
    std::string origin(int role) const {
        return std::string(role == 5 ? "https://localhost:" : "https://127.0.0.1:") +
               std::to_string(front[static_cast<size_t>(role)]);
    }
    RigOptions rigOptions() const {
        RigOptions options;
        const Role roles[] = {Role::SignIn,  Role::Space,  Role::Blog, Role::Community,
                              Role::SignOut, Role::Avatar, Role::Maker};
        for (int i = 0; i < 7; ++i) options.elsewhere[roles[i]] = origin(i);
        return options;
    }
    std::string blogUrl(int blog) const { return origin(2) + "/" + std::to_string(blog); }
};

TEST(RealServers, BothChannelsTrustTheSameCertificatesThroughNginx) {
    const TestAuthority company("Tavimo test company CA");
    const TestAuthority stranger("Tavimo test stranger CA");
    struct Case {
        const char* name;
        const TestAuthority& signer;
        bool trusted;
    };
    const Case cases[] = {{"a certificate of the CA in the trust store", company, true},
                          {"a certificate of a CA the store does not hold", stranger, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Environment environment({{"SSL_CERT_FILE", company.certificate()}});
        SiteBehindNginx front(c.signer.signServer("site"));
        ProgramRig rig(front.rigOptions());

        rig.login();
        const demo::Record record = front.site->status();
        if (c.trusted) {
            EXPECT_EQ(rig.status(), kHarvested);
            ASSERT_EQ(record.logins.size(), 1u);
            const int blog = rig.window().listValue(0);
            EXPECT_EQ(blogUrl(rig.program().context().site, blog), front.blogUrl(blog));
            EXPECT_TRUE(loadInPageView(rig, front.blogUrl(blog)));
            EXPECT_TRUE(
                QTest::qWaitFor([&] { return credited(front.site->status(), blog); }, 20000));
            // Both channels spoke HTTP/2 with nginx, and read its gzip: the friend pages and
            // the blog went out compressed.
            const std::string log = front.nginx->accessLog();
            EXPECT_GE(countLines(log, {"HTTP/2.0", "/login.aspx"}), 1) << log;
            EXPECT_EQ(gzippedLines(log, "/friend/myfriend.html"), 3) << log;
            EXPECT_GE(gzippedLines(log, "GET /" + std::to_string(blog) + " "), 1) << log;
            EXPECT_GE(countLines(log, {"HTTP/2.0", ("GET /" + std::to_string(blog)).c_str(),
                                       "QtWebEngine"}),
                      1)
                << log;
        } else {
            EXPECT_NE(rig.status(), kHarvested);
            EXPECT_TRUE(record.logins.empty());
            EXPECT_FALSE(loadInPageView(rig, front.blogUrl(10001)));
            EXPECT_TRUE(front.site->status().visits.empty());
            EXPECT_EQ(front.nginx->accessLog(), "");  // nothing passed the handshake
        }
    }
}

TEST(RealServers, NginxAnswers502WhenTheSiteBehindItIsDown) {
    const TestAuthority company("Tavimo test company CA");
    Environment environment({{"SSL_CERT_FILE", company.certificate()}});
    SiteBehindNginx front(company.signServer("site"));
    ProgramRig rig(front.rigOptions());
    front.site->stop();

    rig.login();
    EXPECT_NE(rig.status(), kHarvested);
    EXPECT_EQ(rig.window().listCount(), 0);
    EXPECT_GE(countLines(front.nginx->accessLog(), {"/login.aspx", "\" 502 "}), 1)
        << front.nginx->accessLog();
}

std::string proxyUrl(const Squid& squid, const std::string& password) {
    return "http://tavimo:" + password + "@127.0.0.1:" + std::to_string(squid.port());
}

TEST(RealServers, TheProxyAccountOfTheProxyUrlServesBothChannels) {
    struct Case {
        const char* name;
        const char* password;
        bool through;
    };
    const Case cases[] = {{"the account squid knows", "s3cret-Pass", true},
                          {"a password squid refuses", "wrong-Pass", false}};
    // One squid for both: the page view's engine takes its route once per process.
    Squid squid("tavimo", "s3cret-Pass");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string proxy = proxyUrl(squid, c.password);
        // Loopback goes through the proxy only when told so.
        Environment environment(
            {{"http_proxy", proxy}, {"https_proxy", proxy}, {"no_proxy", "<-loopback>"}});
        routePageViewAsRequests();
        ProgramRig rig;
        const demo::Authorities hosts = rig.site().authorities();

        rig.login();
        if (c.through) {
            EXPECT_EQ(rig.status(), kHarvested);
            const int blog = rig.window().listValue(0);
            const std::string url = blogUrl(rig.program().context().site, blog);
            EXPECT_TRUE(loadInPageView(rig, url));
            EXPECT_TRUE(
                QTest::qWaitFor([&] { return credited(rig.site().status(), blog); }, 20000));
            const std::string log = squid.accessLog();
            const std::string login = "tavimo POST http://" + hosts.signIn + "/login.aspx";
            const std::string visit = "tavimo GET " + url + " 200";
            EXPECT_EQ(countLines(log, {login.c_str(), " 200 "}), 1) << log;
            EXPECT_GE(countLines(log, {visit.c_str(), "QtWebEngine"}), 1) << log;
        } else {
            const size_t before = countLines(squid.accessLog(), {" 200 "});
            EXPECT_NE(rig.status(), kHarvested);
            EXPECT_TRUE(rig.site().status().logins.empty());
            loadInPageView(rig, "http://" + hosts.blog + "/10001");
            EXPECT_TRUE(rig.site().status().visits.empty());
            EXPECT_EQ(countLines(squid.accessLog(), {" 200 "}), before);
        }
        // The password never reaches the activity log.
        EXPECT_EQ(readFile(rig.logPath()).find(c.password), std::string::npos);
    }
}

// One no_proxy, one route for both channels. The engine reads its route once per process, so
// each case runs in a process of its own.
struct NoProxyCase {
    const char* noProxy;
    bool throughProxy;  // the demo site's 127.0.0.1 roles
};

void PrintTo(const NoProxyCase& c, std::ostream* out) { *out << "no_proxy=" << c.noProxy; }

class NoProxyRoute : public ::testing::TestWithParam<NoProxyCase> {};

TEST_P(NoProxyRoute, DecidesForTheRequestObjectAndThePageViewAlike) {
    const NoProxyCase& c = GetParam();
    Squid squid("tavimo", "s3cret-Pass");
    const std::string proxy = proxyUrl(squid, "s3cret-Pass");
    Environment environment(
        {{"http_proxy", proxy}, {"https_proxy", proxy}, {"no_proxy", c.noProxy}});
    routePageViewAsRequests();
    ProgramRig rig;
    const demo::Authorities hosts = rig.site().authorities();

    rig.login();
    EXPECT_EQ(rig.status(), kHarvested);
    const int blog = rig.window().listValue(0);
    const std::string url = blogUrl(rig.program().context().site, blog);
    EXPECT_TRUE(loadInPageView(rig, url));
    EXPECT_TRUE(QTest::qWaitFor([&] { return credited(rig.site().status(), blog); }, 20000));

    const std::string log = squid.accessLog();
    const std::string login = "POST http://" + hosts.signIn + "/login.aspx";
    const std::string visit = "GET " + url + " ";
    EXPECT_EQ(countLines(log, {login.c_str()}) > 0, c.throughProxy) << log;
    EXPECT_EQ(countLines(log, {visit.c_str(), "QtWebEngine"}) > 0, c.throughProxy) << log;
    if (!c.throughProxy) EXPECT_EQ(countLines(log, {"http://127.0.0.1:"}), 0) << log;
}

INSTANTIATE_TEST_SUITE_P(
    RealServers, NoProxyRoute,
    ::testing::Values(NoProxyCase{"*", false},  // every host direct, on both channels
                      NoProxyCase{"<-loopback>,127.0.0.1", false},
                      NoProxyCase{"<-loopback>,127.0.0.1:1", true},  // another port
                      NoProxyCase{"<-loopback>,0.0.1", true},        // no part of an address
                      NoProxyCase{"<-loopback>,127.0.0.0/8", false},
                      NoProxyCase{"<-loopback>", true}),
    [](const ::testing::TestParamInfo<NoProxyCase>& info) {
        std::string name = "no_proxy_";
        for (const char c : std::string(info.param.noProxy))
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name + "_" + std::to_string(info.index);
    });

}  // namespace
}  // namespace tavimo::test
