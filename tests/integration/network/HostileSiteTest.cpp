// The whole program against hosts that misbehave: a sign-in host that trickles its reply or
// sends headers far too large, or whose site is down behind its front server, an update file
// that redirects to another host, a friend page over the size cap. Each ends promptly, says what
// happened, and leaves the window usable.
#include <gtest/gtest.h>
#include <httplib.h>

#include <QAbstractButton>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "integration/support/LocalHost.h"
#include "integration/support/ProgramRig.h"
#include "support/Pages.h"

namespace tavimo::test {
namespace {

using namespace std::chrono_literals;

std::string caption(ProgramRig& rig, const char* unit) {
    return qobject_cast<QAbstractButton*>(rig.unit(unit))->text().toStdString();
}

TEST(HostileSite, ATricklingSignInHostIsCutOffAndTheWindowTakesClicksAgain) {
    // A byte every 100 ms: never silent for long. Left alone it would end after 10 s with a
    // reply that reads as a successful login.
    std::atomic<bool> trickledToTheEnd = false;
    test::LocalHost signIn([&](httplib::Server& server) {
        server.Post("/login.aspx", [&](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("application/octet-stream",
                                             [&](size_t offset, httplib::DataSink& sink) {
                                                 if (offset >= 100) {
                                                     trickledToTheEnd = true;
                                                     sink.done();
                                                     return true;
                                                 }
                                                 std::this_thread::sleep_for(100ms);
                                                 return sink.write("x", 1);
                                             });
        });
    });
    RigOptions options;
    options.elsewhere[Role::SignIn] = signIn.authority();
    options.requests.deadlineMs = 1500;
    ProgramRig rig(options);

    // A click on the page view toggle while the login waits: held, and run once it has ended.
    std::string captionDuringLogin;
    QTimer::singleShot(300, &rig.window(), [&] {
        rig.click("按钮_查看网页");
        captionDuringLogin = caption(rig, "按钮_查看网页");
    });
    rig.login();

    EXPECT_EQ(rig.status(), "登录失败,网络无响应！");
    EXPECT_FALSE(trickledToTheEnd);
    EXPECT_EQ(rig.saved("帐号"), "");
    EXPECT_EQ(captionDuringLogin, "隐藏网页");
    EXPECT_TRUE(QTest::qWaitFor([&] { return caption(rig, "按钮_查看网页") == "查看网页"; }));
}

TEST(HostileSite, ALoginReplyWithHeadersTooLargeFailsAtOnceAndSaysWhy) {
    // Kept alive, as a server does: the reply would otherwise wait out the 30 s time-out and
    // read as a site that never answered.
    test::LocalHost signIn([](httplib::Server& server) {
        server.Post("/login.aspx", [](const httplib::Request&, httplib::Response& res) {
            res.set_header("Set-Cookie", "sid=" + std::string(200000, 'c'));
            res.set_content("welcome", "text/html");
        });
    });
    RigOptions options;
    options.elsewhere[Role::SignIn] = signIn.authority();
    ProgramRig rig(options);
    rig.login();
    EXPECT_EQ(rig.status(), "登录失败,网站回复过大,无法读取！");
    EXPECT_EQ(rig.saved("帐号"), "");
    EXPECT_TRUE(rig.site().status().friendPages.empty());
}

// The maker's update file redirects to a newer-looking text elsewhere: followed on the maker's
// own host ("127.0.0.1", another port), refused on another host ("localhost", the same server).
TEST(HostileSite, AnUpdateFileRedirectedToAnotherHostAsksNothing) {
    test::LocalHost elsewhere([](httplib::Server& server) {
        server.Get("/soft/updata.txt", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("9.999", "text/plain");
        });
    });
    const struct {
        std::string target;
        bool asked;
    } cases[] = {
        {"http://localhost:" + std::to_string(elsewhere.port()) + "/soft/updata.txt", false},
        {"http://127.0.0.1:" + std::to_string(elsewhere.port()) + "/soft/updata.txt", true},
    };
    for (const auto& c : cases) {
        test::LocalHost maker([&](httplib::Server& server) {
            server.Get("/soft/updata.txt", [&](const httplib::Request&, httplib::Response& res) {
                res.set_redirect(c.target);
            });
        });
        RigOptions options;
        options.elsewhere[Role::Maker] = maker.authority();
        ProgramRig rig(options);
        EXPECT_EQ(rig.boxes.empty(), !c.asked) << c.target;
        EXPECT_TRUE(rig.opened.empty()) << c.target;
    }
}

TEST(HostileSite, AFriendPageOverTheCapIsNamedInTheStatus) {
    test::LocalHost space([](httplib::Server& server) {
        server.Get(
            "/friend/myfriend.html", [](const httplib::Request& req, httplib::Response& res) {
                const bool first = req.get_param_value("page") == "1";
                res.set_content(first ? friendPage({{"Alice", 678}}, true)
                                      : friendPage({{"Bob", 9}}, false) + std::string(100000, ' '),
                                "text/html");
            });
        server.Get("/", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("<html>home</html>", "text/html");
        });
    });
    RigOptions options;
    options.elsewhere[Role::Space] = space.authority();
    options.requests.bodyCap = 64 * 1024;
    ProgramRig rig(options);
    rig.login();
    EXPECT_TRUE(space.asked("/friend/myfriend.html"));
    EXPECT_EQ(rig.status(), "提取完毕,共提取到1个好友.第2页好友页面过大,无法读取.");
}

// nginx in front of a site that is down answers every request, with 502 Bad Gateway: no
// login, nothing saved, the keyring not written, no friend page asked, and the log says so.
TEST(HostileSite, ASignInHostAnsweringBadGatewayIsNoLogin) {
    test::LocalHost signIn([](httplib::Server& server) {
        server.Post("/login.aspx", [](const httplib::Request&, httplib::Response& res) {
            res.status = 502;
            res.set_content("<html><center><h1>502 Bad Gateway</h1></center>nginx</html>",
                            "text/html");
        });
    });
    RigOptions options;
    options.elsewhere[Role::SignIn] = signIn.authority();
    ProgramRig rig(options);
    rig.login();
    EXPECT_TRUE(signIn.asked("/login.aspx"));
    EXPECT_EQ(rig.status(), "登录失败,网站出错（HTTP 502）！");
    EXPECT_EQ(rig.saved("帐号"), "");
    EXPECT_TRUE(rig.passwords.entries.empty());
    EXPECT_TRUE(rig.site().status().friendPages.empty());
    std::ifstream in(rig.logPath(), std::ios::binary);
    const std::string log{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_NE(log.find("错误：登录：网站出错（HTTP 502）"), std::string::npos) << log;
    EXPECT_EQ(log.find("网站已接受"), std::string::npos) << log;
}

}  // namespace
}  // namespace tavimo::test
