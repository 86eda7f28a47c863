// The password goes to the keyring in the background. Whatever the keyring does (nothing
// there, a late answer, a refusal), the login goes on into the harvest at once, and a password
// that was not kept is told once, after the harvest's last status: never by a box in between.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "access/RememberedPassword.h"
#include "support/Harness.h"
#include "support/Pages.h"
#include "text/Gbk.h"

namespace tavimo::test {
namespace {

const std::string kFinalStatus = "status 提取完毕,共提取到3个好友.";
const std::string kNote = "box 密码未能存入系统密钥环，不会被记住，下次启动请重新输入。";

// Two friend pages; `duringPage1` runs while the first one is requested.
void serveTwoFriendPages(Harness& h, std::function<void()> duringPage1 = {}) {
    h.site.respond = [&h, duringPage1](const SentRequest& r) -> std::optional<std::string> {
        if (r.url.find("myfriend.html?page=1") != std::string::npos) {
            if (duringPage1) duringPage1();
            return friendPage({{"Alice", 678}, {"Bob", 679}}, true);
        }
        if (r.url.find("myfriend.html?page=2") != std::string::npos)
            return friendPage({{"小 明", 20002}}, false);
        return std::string("<html>welcome</html>");
    };
}

std::ptrdiff_t indexOf(const std::vector<std::string>& trace, const std::string& line) {
    return std::find(trace.begin(), trace.end(), line) - trace.begin();
}

// The boxes shown before `end`, but for the refusal of a click the user made meanwhile.
std::vector<std::string> boxesBefore(const std::vector<std::string>& trace, std::ptrdiff_t end) {
    std::vector<std::string> boxes;
    for (std::ptrdiff_t i = 0; i < end; ++i) {
        const std::string& line = trace[static_cast<std::size_t>(i)];
        if (line.rfind("box ", 0) == 0 && line != "box 已有任务正在运行，请等它完成或先停止。")
            boxes.push_back(line);
    }
    return boxes;
}

TEST(RememberedPassword, TheHarvestNeverWaitsForTheKeyring) {
    enum class Answers { AtOnce, WhileThePageLoads, InANestedClick, AfterTheHarvest };
    const struct {
        const char* keyring;
        bool keeps;
        Answers answers;
    } cases[] = {
        {"absent", false, Answers::AtOnce},
        {"refuses while the harvest runs", false, Answers::WhileThePageLoads},
        {"refuses while a click runs inside the harvest's wait", false, Answers::InANestedClick},
        {"refuses after the harvest", false, Answers::AfterTheHarvest},
        {"keeps it after the harvest", true, Answers::AfterTheHarvest},
        {"keeps it while the harvest runs", true, Answers::WhileThePageLoads},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keyring);
        Harness h;
        h.passwords.available = c.keeps;
        h.passwords.answerAtOnce = c.answers == Answers::AtOnce;
        serveTwoFriendPages(h, [&h, &c] {
            if (c.answers == Answers::WhileThePageLoads) h.passwords.answer();
        });
        if (c.answers == Answers::InANestedClick) {
            // Within the wait after the first page the user clicks 开始留言; the keyring
            // answers while the refusal of that click is on screen.
            h.window.at(1, [&h] { h.window.click(Unit::按钮_开始留言); });
            h.window.onBox = [&h](const std::string&) { h.passwords.answer(); };
        }

        h.login();
        const auto& trace = h.window.trace();
        const auto harvested = indexOf(trace, kFinalStatus);
        ASSERT_LT(harvested, static_cast<std::ptrdiff_t>(trace.size()));
        EXPECT_EQ(h.site.sentTo("myfriend.html").size(), 2u);
        EXPECT_THAT(boxesBefore(trace, harvested), ::testing::IsEmpty());
        if (c.answers == Answers::AfterTheHarvest) {
            EXPECT_EQ(h.passwords.pending(), 1u) << "the keyring has not answered yet";
            EXPECT_TRUE(h.window.linesStartingWith("box ").empty());
            h.passwords.answer();
        }

        EXPECT_EQ(boxesBefore(trace, static_cast<std::ptrdiff_t>(trace.size())),
                  c.keeps ? std::vector<std::string>{} : std::vector<std::string>{kNote});
        EXPECT_EQ(h.passwords.entries.count("demo"), c.keeps ? 1u : 0u);
        EXPECT_FALSE(h.configHas("密码"));
        EXPECT_EQ(h.saved("帐号"), "demo");
        EXPECT_EQ(h.window.status(), "提取完毕,共提取到3个好友.")
            << "the workflow's own status stays";
    }
}

TEST(RememberedPassword, TheNoteWaitsForARunningWorkflowAndComesOncePerRun) {
    Harness h;
    serveTwoFriendPages(h);
    h.passwords.answerAtOnce = false;
    h.passwords.available = false;
    h.login();
    h.window.tick();
    h.window.type(Unit::编辑框_留言内容, "hi");
    // The keyring refuses while the messaging run waits on a friend's blog.
    h.window.at(h.window.now() + 1000, [&h] { h.passwords.answer(); });
    h.window.click(Unit::按钮_开始留言);
    const auto& trace = h.window.trace();
    const auto note = indexOf(trace, kNote);
    ASSERT_LT(note, static_cast<std::ptrdiff_t>(trace.size()));
    EXPECT_GT(note, indexOf(trace, "click 按钮_开始留言"));
    EXPECT_EQ(note, indexOf(trace, "box 好友漫游完成！你可点击-打卡随机漫游按钮-访问") + 1)
        << "the note comes right after the run's own last box";
    EXPECT_FALSE(h.program->context().workflowRunning);

    // Another password the keyring does not keep: the user knows already.
    rememberPassword(h.program->context(), "demo", "again");
    h.passwords.answer();
    EXPECT_EQ(std::count(trace.begin(), trace.end(), kNote), 1);
}

// A click on 登陆 right after the start, before the keyring has answered for the saved
// account, waits for the password the program is about to fill in; it never fails on the
// empty box. A second click meanwhile adds no second login.
TEST(RememberedPassword, ALoginClickBeforeTheKeyringAnswersWaitsForIt) {
    struct Case {
        const char* what;
        std::optional<std::string> keyring;  // the keyring's entry for the saved account
        const char* loginBody;               // the login sent, "" for none
        const char* lastBox;
    };
    const Case cases[] = {
        {"the keyring has it", "secret", "password=secret", nullptr},
        {"the keyring has none", std::nullopt, "", "box 用户名或密码不得为空"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Harness h;
        serveTwoFriendPages(h);
        h.writeConfig("[相关设置]\r\n帐号=demo\r\n");
        if (c.keyring) h.passwords.entries["demo"] = *c.keyring;
        h.passwords.answerAtOnce = false;
        h.start();
        h.program->windowCreated();
        ASSERT_EQ(h.window.edit(Unit::编辑框_密码), "");
        h.window.at(h.window.now() + 300, [&h] { h.window.click(Unit::按钮_登陆); });
        h.window.at(h.window.now() + 2000, [&h] { h.passwords.answer(); });
        h.window.click(Unit::按钮_登陆);

        const auto logins = h.site.sentTo("/login.aspx");
        if (*c.loginBody) {
            ASSERT_EQ(logins.size(), 1u);
            EXPECT_NE(logins[0].body.find(c.loginBody), std::string::npos) << logins[0].body;
            EXPECT_GE(logins[0].atMs, 2000) << "sent once the keyring answered";
            EXPECT_EQ(h.window.status(), gbkToUtf8("提取完毕,共提取到3个好友."_gbk));
        } else {
            EXPECT_TRUE(logins.empty());
            EXPECT_EQ(h.window.linesStartingWith("box ").back(), c.lastBox);
        }
        EXPECT_EQ(h.window.linesStartingWith("box 用户名或密码不得为空").size(), c.lastBox ? 1u : 0u)
            << "the click that came meanwhile added nothing";
    }
}

// A password typed while waiting counts at once.
TEST(RememberedPassword, APasswordTypedWhileTheLoginWaitsIsTheOneSent) {
    Harness h;
    serveTwoFriendPages(h);
    h.writeConfig("[相关设置]\r\n帐号=demo\r\n");
    h.passwords.entries["demo"] = "secret";
    h.passwords.answerAtOnce = false;
    h.start();
    h.program->windowCreated();
    h.window.at(h.window.now() + 500, [&h] { h.window.type(Unit::编辑框_密码, "typed"); });
    h.window.click(Unit::按钮_登陆);
    const auto logins = h.site.sentTo("/login.aspx");
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_NE(logins[0].body.find("password=typed"), std::string::npos);
    h.passwords.answer();
    EXPECT_EQ(h.window.edit(Unit::编辑框_密码), "typed") << "the keyring's late answer changes nothing";
}

}  // namespace
}  // namespace tavimo::test
