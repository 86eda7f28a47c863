// The program's main job, as a user does it, against the demo site over real HTTP: login and
// harvest, a blog visit credited to the account through the shared cookie store, a messaging
// run that saves its position and resumes, check-in roaming, logout; a pipe where the log
// should be.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLineEdit>
#include <QListView>
#include <QTest>
#include <QTimer>
#include <QWebEngineView>
#include <csignal>
#include <fstream>

#include "access/Recipes.h"
#include "demo-site/Seed.h"
#include "integration/support/ProgramRig.h"
#include "support/SystemSeams.h"

namespace tavimo::test {
namespace {

using demo::PostResult;

int creditedVisits(const demo::Record& record, int blogId, const std::string& visitor) {
    int n = 0;
    for (const auto& v : record.visits) n += v.blogId == blogId && v.visitor == visitor;
    return n;
}

// The friend list as its view shows it.
struct ShownList {
    QListView* view;
    int count() const { return view->model()->rowCount(); }
    QModelIndex at(int row) const { return view->model()->index(row, 0); }
    int value(int row) const { return at(row).data(MainWindow::kItemValueRole).toInt(); }
    std::string text(int row) const { return at(row).data().toString().toStdString(); }
    int currentRow() const { return view->currentIndex().row(); }
};

ShownList friendList(ProgramRig& rig) {
    return {qobject_cast<QListView*>(rig.unit("列表框_好友列表"))};
}

TEST(ProgramFlow, LoginHarvestsEveryFriendFromTheThreePages) {
    ProgramRig rig;
    rig.login();
    EXPECT_EQ(rig.status(), "提取完毕,共提取到25个好友.");
    const auto seed = demo::seedFriends();
    ASSERT_EQ(friendList(rig).count(), static_cast<int>(seed.size()));
    for (int i = 0; i < friendList(rig).count(); ++i) {
        EXPECT_EQ(friendList(rig).value(i), seed[i].id);
        EXPECT_EQ(friendList(rig).text(i), seed[i].name);  // "猫&amp;狗" shows as it stands
    }
    EXPECT_EQ(friendList(rig).currentRow(), 24);
    const demo::Record record = rig.site().status();
    ASSERT_EQ(record.logins.size(), 1u);
    EXPECT_TRUE(record.logins[0].ok);
    ASSERT_EQ(record.friendPages.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(record.friendPages[i].page, i + 1);
        EXPECT_EQ(record.friendPages[i].account, "demo");  // the login's session cookie went along
        EXPECT_EQ(record.friendPages[i].referer,
                  "http://" + rig.site().authorities().space + "/friend/myfriend.html");
    }
    EXPECT_EQ(rig.saved("帐号"), "demo");
    EXPECT_EQ(rig.passwords.entries.at("demo"), "demo123");
    EXPECT_EQ(rig.window().pageView()->url().toString().toStdString(),
              "http://" + rig.site().authorities().space + "/");
}

// Opening a pipe to write waits for a reader: the start would hang before the window opens.
TEST(ProgramFlow, APipeWhereTheLogShouldBeHoldsNothingUpAndGetsNothing) {
    ProgramRig rig;
    std::filesystem::remove(rig.logPath());
    if (!makeNamedPipe(rig.logPath())) GTEST_SKIP() << "no named pipes in this file system";
    rig.start();  // nobody reads the pipe
    const std::string arrived = readPipeDuring(rig.logPath(), [&] { rig.login(); });
    EXPECT_EQ(rig.status(), "提取完毕,共提取到25个好友.");
    EXPECT_EQ(arrived, "");
}

TEST(ProgramFlow, WrongPasswordShowsTheSitesAnswerAndSavesNothing) {
    ProgramRig rig;
    rig.login("demo", "wrong");
    EXPECT_EQ(rig.status(), "用户名或密码错误！");
    EXPECT_EQ(friendList(rig).count(), 0);
    EXPECT_EQ(rig.saved("帐号"), "");
}

TEST(ProgramFlow, EmptyFieldsAreRefusedAndTheNextClickLogsOut) {
    ProgramRig rig;
    rig.login("demo", "");
    EXPECT_EQ(rig.boxes, std::vector<std::string>{"用户名或密码不得为空"});
    EXPECT_EQ(qobject_cast<QAbstractButton*>(rig.unit("按钮_登陆"))->text().toStdString(), "注销");
    EXPECT_TRUE(rig.unit("按钮_开始留言")->isEnabled());
    EXPECT_TRUE(rig.site().status().logins.empty());
    rig.click("按钮_登陆");
    EXPECT_TRUE(rig.window().isClosed());
}

TEST(ProgramFlow, ASiteThatDoesNotAnswerIsAFailedLogin) {
    ProgramRig rig;
    rig.site().stop();
    rig.login();
    EXPECT_EQ(rig.status(), "登录失败,网络无响应！");
    EXPECT_EQ(rig.saved("帐号"), "");
    EXPECT_EQ(friendList(rig).count(), 0);
}

// At start the program compares its version.ini with the maker's update file.
TEST(ProgramFlow, UpdateQuestionAtStart) {
    const struct {
        const char* served;
        bool asked;
    } cases[] = {{"1.292", false}, {"1.292\r\n", true}, {"1.100", true}, {"1.300", true}};
    for (const auto& c : cases) {
        demo::DemoSiteOptions options;
        options.versionText = c.served;
        ProgramRig rig(0.001, options);
        if (c.asked) {
            EXPECT_EQ(rig.boxes, std::vector<std::string>{"程序已经有新版本了，是否更新版本。"})
                << c.served;
        } else {
            EXPECT_TRUE(rig.boxes.empty()) << c.served;
        }
        EXPECT_TRUE(rig.opened.empty()) << "answered No";
    }
}

TEST(ProgramFlow, NoUpdateQuestionWhenTheMakersSiteIsDown) {
    ProgramRig rig;
    rig.site().stop();
    rig.boxes.clear();
    rig.start();
    EXPECT_TRUE(rig.boxes.empty());
}

// The test that proves the program does its job: a blog shown in the page view after a login
// through the request object is credited to the account.
TEST(ProgramFlow, ABlogShownAfterLoginIsCreditedToTheAccount) {
    ProgramRig rig;
    rig.login();
    const int friendId = friendList(rig).value(0);
    rig.window().navigate(blogUrl(rig.program().context().site, friendId));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return creditedVisits(rig.site().status(), friendId, "demo") == 1; }, 20000));
}

TEST(ProgramFlow, MessagingPostsFromTheStartPositionSavesItAndResumesNextDay) {
    auto today =
        std::make_shared<std::chrono::system_clock::time_point>(std::chrono::system_clock::now());
    demo::DemoSiteOptions options;
    options.friendCount = 6;
    options.dailyLimit = 2;
    options.clock = [today] { return *today; };
    ProgramRig rig(0.01, options);  // 400 ms on each blog: long enough for the page view to load it
    rig.login();
    rig.tick("选择框_留言");
    rig.type("编辑框_留言内容", "你好 & 再见");
    rig.type("编辑框_好友开始数", "2");
    rig.click("按钮_开始留言");

    const auto id = [&](int index) { return friendList(rig).value(index); };
    auto posts = rig.site().status().posts;
    ASSERT_EQ(posts.size(), 3u);  // two accepted, then the site's daily limit
    EXPECT_EQ(posts[0].ownerId, id(2));
    EXPECT_EQ(posts[0].message, "你好 & 再见");
    EXPECT_EQ(posts[1].outcome, PostResult::Posted);
    EXPECT_EQ(posts[2].outcome, PostResult::Limit);
    EXPECT_EQ(rig.saved("留言开始数"), "4");
    EXPECT_EQ(rig.saved("留言内容"), "你好 & 再见");
    EXPECT_EQ(rig.status(), "好友漫游完成！");
    EXPECT_EQ(rig.boxes.back(), "好友漫游完成！你可点击-打卡随机漫游按钮-访问");
    // Every blog shown went to the site as the account: the ones messaged twice, the rest once.
    const std::vector<int> expectedVisits = {1, 1, 2, 2, 2, 1};
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            const demo::Record record = rig.site().status();
            for (int i = 0; i < 6; ++i) {
                if (creditedVisits(record, id(i), "demo") != expectedVisits[i]) return false;
            }
            return true;
        },
        20000));

    // The next day, a restarted program goes on from the saved position.
    *today += std::chrono::hours(24);
    rig.start();
    EXPECT_EQ(qobject_cast<QLineEdit*>(rig.unit("编辑框_好友开始数"))->text().toStdString(), "4");
    rig.login();
    rig.tick("选择框_留言");
    rig.click("按钮_开始留言");
    posts = rig.site().status().posts;
    ASSERT_EQ(posts.size(), 5u);
    EXPECT_EQ(posts[3].ownerId, id(4));
    EXPECT_EQ(posts[4].ownerId, id(5));
    EXPECT_EQ(posts[4].outcome, PostResult::Posted);
    EXPECT_EQ(posts[3].message, "你好 & 再见");  // the saved message came back
    EXPECT_EQ(rig.saved("留言开始数"), "6");
}

// Each picture and the status line open their page when the left button goes down.
TEST(ProgramFlow, LinksOpenTheirPagesOnTheButtonGoingDown) {
    ProgramRig rig;
    const std::string maker = "http://" + rig.site().authorities().maker;
    const std::string blog = "http://" + rig.site().authorities().blog;
    const std::pair<const char*, std::string> cases[] = {
        {"图片框1", maker + "/job"},        {"图片框2", maker + "/ad.html"},
        {"图片框3", blog + "/10002"},       {"图片框4", maker + "/post/98.html"},
        {"图片框5", blog + "/10001"},       {"图片框6", maker + "/"},
        {"图片框7", maker + "/soft"},       {"图片框8", maker + "/docs.html"},
        {"标签_显示状态", maker + "/soft"},
    };
    for (const auto& [unit, url] : cases) {
        rig.opened.clear();
        QTest::mousePress(rig.unit(unit), Qt::LeftButton);
        EXPECT_EQ(rig.opened, std::vector<std::string>{url}) << unit;
        QTest::mouseRelease(rig.unit(unit), Qt::LeftButton);
        EXPECT_EQ(rig.opened.size(), 1u) << unit << ": nothing more on release";
    }
}

TEST(ProgramFlow, CheckinRoamingVisitsEveryListedUserAsTheAccount) {
    ProgramRig rig(0.01);  // 400 ms on each blog: long enough for the page view to load it
    rig.login();
    rig.click("按钮_随机漫游");
    const int listed = friendList(rig).count();
    EXPECT_GE(listed, 10);
    EXPECT_THAT(rig.status(), "打卡用户漫游完成！");
    EXPECT_FALSE(rig.unit("按钮_随机漫游")->isEnabled());
    std::map<int, int> listings;
    for (int i = 0; i < listed; ++i) listings[friendList(rig).value(i)]++;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            const demo::Record record = rig.site().status();
            for (const auto& [id, times] : listings) {
                if (creditedVisits(record, id, "demo") < times) return false;
            }
            return true;
        },
        20000));
    EXPECT_EQ(rig.site().status().taskPages.size(), 1u);
}

TEST(ProgramFlow, ClosingTheWindowDuringAFortySecondWaitEndsTheRunAtOnce) {
    ProgramRig rig(1.0);  // the shipped pacing
    rig.login();
    rig.tick("选择框_留言");
    rig.type("编辑框_好友开始数", "3");
    QTimer::singleShot(500, &rig.window(), [&] { rig.window().close(); });
    rig.click("按钮_开始留言");  // returns once the window has closed under the first wait
    EXPECT_TRUE(rig.window().isClosed());
    EXPECT_TRUE(rig.site().status().posts.empty())
        << "the wait ended at the close, before any post";
    EXPECT_EQ(rig.saved("留言开始数"), "3");  // the position is saved on the way out
}

// A signal (here SIGTERM, as systemd sends on stop, log-out and shut-down) is taken on the
// window's thread and ends the run as a close does, with the position saved; after the login
// the session is signed out too, since no one is left to click 注销.
TEST(ProgramFlow, ASignalDuringAFortySecondWaitEndsTheRunAsACloseAndSignsOut) {
    ProgramRig rig(1.0);  // the shipped pacing
    rig.login();
    rig.tick("选择框_留言");
    rig.type("编辑框_好友开始数", "3");
    QTimer::singleShot(500, &rig.window(), [] { ::raise(SIGTERM); });
    rig.click("按钮_开始留言");  // returns once the window has closed under the first wait
    EXPECT_TRUE(rig.window().isClosed());
    EXPECT_TRUE(rig.site().status().posts.empty());
    EXPECT_EQ(rig.saved("留言开始数"), "3");
    EXPECT_TRUE(QTest::qWaitFor([&] { return rig.site().status().signOuts.size() == 1; }, 20000));
    std::ifstream in(rig.logPath(), std::ios::binary);
    const std::string log{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_NE(log.find("收到信号 SIGTERM，像关闭窗口一样结束"), std::string::npos) << log;
}

TEST(ProgramFlow, LogoutSignsOutInThePageViewAndClosesTheWindow) {
    ProgramRig rig;
    rig.login();
    rig.click("按钮_登陆");
    EXPECT_TRUE(rig.window().isClosed());
    EXPECT_EQ(rig.boxes.back(), "你已退出登陆！窗口即将关闭");
    EXPECT_TRUE(QTest::qWaitFor([&] { return rig.site().status().signOuts.size() == 1; }, 20000));
}

}  // namespace
}  // namespace tavimo::test
