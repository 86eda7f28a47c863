// The unattended run on the fake window and its virtual clock: it clicks through login, harvest,
// messaging, roaming, check-in roaming and sign-out as a person would, answers every box without
// waiting, logs each step, and ends early with its own exit status when it cannot log in.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "settings/AppSettings.h"
#include "shell/AutoRun.h"
#include "shell/LoggingRequests.h"
#include "shell/LoggingSettings.h"
#include "shell/LoggingWindow.h"
#include "support/FakePasswordStore.h"
#include "support/FakeSite.h"
#include "support/FakeWindow.h"
#include "support/MemoryLog.h"
#include "support/Pages.h"
#include "support/TempFolder.h"

namespace tavimo::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

const std::string kPosted = "<script>alert('留言成功了');</script>"_gbk;
const std::string kWrongPassword = "<script>alert('登录名或密码错误！');</script>"_gbk;

// The program composed as main composes it for --auto, on fakes: the window and the site are
// the recording fakes, the settings real files in a temporary folder, the password in memory.
struct Unattended {
    TempFolder folder{"tavimo-auto"};
    FakeWindow window;
    FakeRequests site;
    FakeDesktop desktop;
    FakePasswordStore passwords;
    MemoryLog log;
    AppSettings files{folder.path(), folder.path(), passwords};
    SiteProfile profile;
    UnattendedWindow seen{window};
    LoggingWindow logged{seen, log};
    LoggingRequestFactory requests{site, log};
    LoggingSettings settings{files, log};
    Program program{logged, desktop, requests, settings, profile};
    AutoRun autoRun{program, seen, log};

    // A logged-in site with one friend (101) and two check-in users (301, 302).
    Unattended() {
        site.clock = [this] { return window.now(); };
        site.respond = [](const SentRequest& r) -> std::optional<std::string> {
            if (r.url.find("myfriend.html?page=1") != std::string::npos)
                return friendPage({{"阿明", 101}}, false);
            if (r.url.find("writeMsgJs") != std::string::npos) return kPosted;
            if (r.url.find("task_detail") != std::string::npos) return taskPage({301, 302});
            return std::string("ok");
        };
        window.onClick = [this](Unit unit) { program.clicked(unit); };
    }
    void save(const std::string& configUtf8, const std::string& password) {
        writeFile(folder.path() / "config.ini", utf8ToGbk(configUtf8));
        if (!password.empty()) passwords.entries["demo"] = password;
    }
    // The run as main starts it: once the sequence has ended and the keyring has answered.
    std::optional<AutoExit> ended;
    void start() {
        program.windowCreated([this] { ended = autoRun.run(); });
    }
    AutoExit runAfterStart() {
        start();
        return ended.value_or(AutoExit::Interrupted);
    }
    std::vector<std::string> urlsSent() const {
        std::vector<std::string> urls;
        for (const auto& r : site.sent) urls.push_back(r.method + " " + r.url);
        return urls;
    }
    bool logHolds(const std::string& secret) const {
        for (const auto& l : log.lines)
            if (l.find(secret) != std::string::npos) return true;
        return false;
    }
};

TEST(AutoRun, RunsEveryStepAPersonWouldAndSignsOut) {
    Unattended u;
    u.save("[相关设置]\r\n帐号=demo\r\n留言内容=早上好\r\n留言开始数=0\r\n", "s3cret-pw");

    EXPECT_EQ(u.runAfterStart(), AutoExit::Done);

    EXPECT_THAT(u.urlsSent(),
                ElementsAre(HasSubstr("POST http://127.0.0.1:18081/login.aspx"),
                            "GET http://127.0.0.1:18082/friend/myfriend.html?page=1",
                            "POST http://127.0.0.1:18084/rest/writeMsgJs.aspx?act=add",
                            "GET http://127.0.0.1:18082/task/task_detail.aspx?tid=1"));
    EXPECT_NE(u.site.sent[0].body.find("password=s3cret-pw"), std::string::npos)
        << "the keyring's password is the one sent";
    EXPECT_THAT(u.window.linesStartingWith("navigate http://127.0.0.1:1808"),
                ElementsAre("navigate http://127.0.0.1:18087/soft",  // start
                            "navigate http://127.0.0.1:18082/",      // after the harvest
                            "navigate http://127.0.0.1:18083/101",   // messaging
                            "navigate http://127.0.0.1:18083/101",   // roaming
                            "navigate http://127.0.0.1:18087/soft",  // roaming done
                            "navigate http://127.0.0.1:18087/soft",  // check-in starts
                            "navigate http://127.0.0.1:18083/301",   // check-in users
                            "navigate http://127.0.0.1:18083/302",   //
                            "navigate http://127.0.0.1:18085/quit.aspx"));
    // The shipped pacing: 40 s on each of the four blogs, as in a person's run.
    EXPECT_EQ(u.window.linesStartingWith("delay 40000").size(), 4u);
    EXPECT_TRUE(u.window.isClosed());
    EXPECT_THAT(u.window.trace(), ::testing::Contains("tick 选择框_留言 on"));

    EXPECT_THAT(u.log.lines, ::testing::IsSupersetOf({
                                 "登录：网站已接受（HTTP 200）",
                                 "好友页 1：1 个好友（HTTP 200）",
                                 "留言给 101：留言成功（HTTP 200）",
                                 "保存设置：留言开始数 = 1",
                                 "打卡任务页：2 个用户（HTTP 200）",
                                 "提示框：好友漫游完成！你可点击-打卡随机漫游按钮-访问 → 确定",
                                 "提示框：你已退出登陆！窗口即将关闭 → 确定",
                             }));
    EXPECT_EQ(u.log.lines.front(), "网页：http://127.0.0.1:18087/soft");
    // The day's summary comes last, after the run's own end.
    ASSERT_GE(u.log.lines.size(), 2u);
    EXPECT_EQ(u.log.lines[u.log.lines.size() - 2], "自动运行完成");
    EXPECT_EQ(u.log.lines.back(), "今日小结：打开博客 4 个；留言成功 1 条；打卡用户 2 个");
    EXPECT_FALSE(u.logHolds("s3cret-pw"));
}

// A blog the page view could not open is a visit the site never saw: the day is not done, the
// log and the summary say which and why, and the exit status tells the timer's journal.
TEST(AutoRun, ABlogThePageViewCouldNotOpenIsNotADoneDay) {
    Unattended u;
    u.save("[相关设置]\r\n帐号=demo\r\n留言内容=早上好\r\n留言开始数=0\r\n", "s3cret-pw");
    u.window.pageOutcomes = {{"/302", {PageOutcome::State::Failed, "没有应答"}}};

    EXPECT_EQ(u.runAfterStart(), AutoExit::NotAllReached);

    EXPECT_THAT(u.log.lines,
                ::testing::Contains("错误：网页未能打开：http://127.0.0.1:18083/302：没有应答"));
    EXPECT_THAT(u.log.lines, ::testing::Contains(HasSubstr("退出码 8")));
    EXPECT_EQ(u.log.lines.back(),
              "今日小结：打开博客 3 个，未能打开 1 个（没有应答 1）；留言成功 1 条；打卡用户 2 个");
}

TEST(AutoRun, WithoutAMessageTextItSkipsMessagingAndStillRoamsTheCheckinUsers) {
    Unattended u;
    u.save("[相关设置]\r\n帐号=demo\r\n", "pw");

    EXPECT_EQ(u.runAfterStart(), AutoExit::Done);

    EXPECT_TRUE(u.site.sentTo("writeMsgJs").empty());
    EXPECT_EQ(u.site.sentTo("task_detail").size(), 1u);
    EXPECT_TRUE(u.window.linesStartingWith("tick ").empty());
    EXPECT_FALSE(u.window.linesStartingWith("navigate http://127.0.0.1:18085/quit.aspx").empty());
}

TEST(AutoRun, TheUpdateQuestionIsAnsweredNoAndLogged) {
    Unattended u;
    u.save("[相关设置]\r\n帐号=demo\r\n", "pw");
    u.desktop.files["http://127.0.0.1:18087/soft/updata.txt"] = "9.9";

    EXPECT_EQ(u.runAfterStart(), AutoExit::Done);

    EXPECT_TRUE(u.desktop.opened.empty()) << "No opens nothing";
    EXPECT_FALSE(u.log.containing("提示框：程序已经有新版本了，是否更新版本。 → 否").empty());
    EXPECT_TRUE(u.window.linesStartingWith("box ").empty()) << "no box waits for a person";
}

struct EarlyEnd {
    const char* name;
    const char* config;
    const char* password;
    std::optional<std::string> loginReply;  // nothing: the sign-in host does not answer
    AutoExit expected;
    std::size_t requests;
};

TEST(AutoRun, EndsAtOnceWithItsOwnStatusWhenItCannotLogIn) {
    const EarlyEnd cases[] = {
        {"no saved account", "[相关设置]\r\n留言内容=hi\r\n", "pw", "ok", AutoExit::NoSavedLogin,
         0},
        {"no config at all", "", "", "ok", AutoExit::NoSavedLogin, 0},
        {"account without a password", "[相关设置]\r\n帐号=demo\r\n", "", "ok",
         AutoExit::NoSavedLogin, 0},
        {"wrong password", "[相关设置]\r\n帐号=demo\r\n", "old", kWrongPassword,
         AutoExit::LoginRefused, 1},
        {"sign-in host down", "[相关设置]\r\n帐号=demo\r\n", "pw", std::nullopt,
         AutoExit::NetworkFailure, 1},
    };
    for (const EarlyEnd& c : cases) {
        SCOPED_TRACE(c.name);
        Unattended u;
        u.save(c.config, c.password);
        u.site.respond = [&](const SentRequest&) { return c.loginReply; };

        EXPECT_EQ(u.runAfterStart(), c.expected);

        EXPECT_EQ(u.site.sent.size(), c.requests);
        EXPECT_TRUE(u.window.isClosed());
        EXPECT_EQ(u.window.now(), 0) << "promptly: no wait of the workflows ran";
        EXPECT_TRUE(u.log.containing("保存设置").empty()) << "nothing saved";
        EXPECT_EQ(u.log.lines[u.log.lines.size() - 2],
                  "自动运行中止（退出码 " + std::to_string(static_cast<int>(c.expected)) + "）：" +
                      std::string(autoExitReason(c.expected)));
    }
}

// A sign-in host whose site is down behind its front server answers, with an error status: no
// login, nothing saved, the keyring not written, and the status said in the reason line.
TEST(AutoRun, ALoginAnsweredWithAnErrorStatusEndsAsANetworkFailure) {
    Unattended u;
    u.save("[相关设置]\r\n帐号=demo\r\n留言内容=hi\r\n", "pw");
    int keyringJobs = 0;
    u.passwords.onJob = [&] { ++keyringJobs; };
    u.site.respond = [](const SentRequest&) {
        return std::optional<std::string>("<html>502 Bad Gateway</html>");
    };
    u.site.statuses["/login.aspx"] = 502;

    EXPECT_EQ(u.runAfterStart(), AutoExit::NetworkFailure);

    EXPECT_EQ(u.site.sent.size(), 1u);
    EXPECT_TRUE(u.window.isClosed());
    EXPECT_EQ(keyringJobs, 1) << "the password read at start, and no write after the login";
    EXPECT_TRUE(u.log.containing("保存设置").empty()) << "nothing saved";
    EXPECT_TRUE(u.log.containing("网站已接受").empty());
    EXPECT_THAT(u.log.lines, ::testing::Contains("错误：登录：网站出错（HTTP 502）"));
    EXPECT_EQ(u.log.lines[u.log.lines.size() - 2],
              "自动运行中止（退出码 4）：网络故障：登录主机出错（HTTP 502）");
}

// A friend page the site answered with an error left friends out: the day did not reach all of
// them, and the summary says so.
TEST(AutoRun, AFriendPageTheSiteFailedIsNotADoneDay) {
    Unattended u;
    u.save("[相关设置]\r\n帐号=demo\r\n", "s3cret-pw");
    u.site.statuses["myfriend.html?page=1"] = 503;
    EXPECT_EQ(u.runAfterStart(), AutoExit::NotAllReached);
    EXPECT_THAT(u.log.lines[u.log.lines.size() - 2], HasSubstr("网站出错的页面 1 个"));
    EXPECT_THAT(u.log.lines.back(), HasSubstr("网站出错、没能读取的页面 1 个"));
}

// Stopped from the desktop while the messaging waits on a blog: that phase ends after the
// current friend, no later phase starts, the run signs out, and the day is not a done one.
TEST(AutoRun, AStopFromTheDesktopEndsTheDayAfterTheCurrentFriend) {
    Unattended u;
    u.save("[相关设置]\r\n帐号=demo\r\n留言内容=早上好\r\n留言开始数=0\r\n", "s3cret-pw");
    u.window.at(10000, [&u] { u.autoRun.requestStop(); });
    EXPECT_EQ(u.runAfterStart(), AutoExit::Interrupted);
    EXPECT_EQ(u.site.sentTo("writeMsgJs").size(), 1u) << "the current friend's post goes out";
    EXPECT_TRUE(u.site.sentTo("task_detail").empty()) << "no check-in roaming after a stop";
    EXPECT_FALSE(u.window.linesStartingWith("navigate http://127.0.0.1:18085/quit.aspx").empty())
        << "signed out";
    EXPECT_EQ(u.files.load().startPosition, "1");
}

// Where no keyring runs at all, logging in once in the window cannot help: the run says what
// can (install or unlock one), with the same status.
TEST(AutoRun, WithoutAKeyringItSaysToInstallOrUnlockOne) {
    for (const bool absent : {true, false}) {
        SCOPED_TRACE(absent ? "no keyring" : "a keyring without the password");
        Unattended u;
        u.save("[相关设置]\r\n帐号=demo\r\n", "");
        u.passwords.available = !absent;
        u.passwords.absent = absent;
        EXPECT_EQ(u.runAfterStart(), AutoExit::NoSavedLogin);
        const std::string reason(absent ? kNoKeyring : autoExitReason(AutoExit::NoSavedLogin));
        EXPECT_EQ(u.log.lines[u.log.lines.size() - 2], "自动运行中止（退出码 2）：" + reason);
    }
}

TEST(AutoRun, ALateKeyringHoldsTheRunUntilItAnswers) {
    Unattended u;
    u.save("[相关设置]\r\n帐号=demo\r\n", "s3cret-pw");
    u.passwords.answerAtOnce = false;

    u.start();
    EXPECT_FALSE(u.ended.has_value()) << "without the password there is nothing to log in with";
    EXPECT_TRUE(u.site.sent.empty());
    EXPECT_FALSE(u.window.isClosed());

    u.passwords.answer();
    EXPECT_EQ(u.ended, AutoExit::Done);
    ASSERT_FALSE(u.site.sent.empty());
    EXPECT_NE(u.site.sent[0].body.find("password=s3cret-pw"), std::string::npos);
}

TEST(AutoRun, AWindowClosedDuringAWaitEndsTheRunAsInterrupted) {
    Unattended u;
    u.save("[相关设置]\r\n帐号=demo\r\n留言内容=hi\r\n", "pw");
    u.window.at(20000, [&] { u.window.closeWindow(); });

    EXPECT_EQ(u.runAfterStart(), AutoExit::Interrupted);
    EXPECT_TRUE(u.site.sentTo("task_detail").empty());
    EXPECT_THAT(u.log.lines[u.log.lines.size() - 2], HasSubstr("退出码 6"));
}

}  // namespace
}  // namespace tavimo::test
