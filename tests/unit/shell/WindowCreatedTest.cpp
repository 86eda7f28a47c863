// What happens once the window exists: the maker's page, the remembered values, the reset
// of a start position that has grown too large, the version text and the update check.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "support/Harness.h"
#include "text/Gbk.h"

namespace tavimo::test {
namespace {

const std::string kUpdateFile = "http://127.0.0.1:18087/soft/updata.txt";

TEST(WindowCreated, LoadsTheFourValuesAndTheVersion) {
    Harness h;
    h.writeConfig("[相关设置]\r\n帐号=张三\r\n留言开始数=12\r\n留言内容=你好\r\n");
    h.passwords.entries[utf8ToGbk("张三")] = utf8ToGbk("密钥");
    h.writeVersion("1.292");
    h.desktop.files[kUpdateFile] = "1.292";
    h.start();
    h.program->windowCreated();

    EXPECT_EQ(h.window.trace().front(), "navigate http://127.0.0.1:18087/soft");
    EXPECT_EQ(h.window.edit(Unit::编辑框_帐号), "张三");
    EXPECT_EQ(h.window.edit(Unit::编辑框_密码), "密钥");
    EXPECT_EQ(h.window.edit(Unit::编辑框_好友开始数), "12");
    EXPECT_EQ(h.window.edit(Unit::编辑框_留言内容), "你好");
    EXPECT_EQ(h.window.edit(Unit::编辑框_版本号), "1.292");
    EXPECT_EQ(h.window.edit(Unit::编辑框_软件更新), "1.292");
    EXPECT_TRUE(h.window.linesStartingWith("box ").empty());
}

// The keyring answers in the background: the sequence and its update check never wait, and
// the password box is filled when the answer comes, unless the user has changed the account
// or the password meanwhile.
TEST(WindowCreated, TheRememberedPasswordArrivesWhenTheKeyringAnswers) {
    const std::function<void(FakeWindow&)> untouched = [](FakeWindow&) {};
    const struct {
        const char* what;
        const char* file;                    // the lines of section 相关设置
        std::optional<std::string> keyring;  // the keyring's entry for 张三
        std::function<void(FakeWindow&)> meanwhile;
        const char* shownBefore;
        const char* shownAfter;
    } cases[] = {
        {"untouched", "帐号=张三\r\n", "密钥", untouched, "", "密钥"},
        {"a password typed before the answer", "帐号=张三\r\n", "密钥",
         [](FakeWindow& w) { w.type(Unit::编辑框_密码, "typed"); }, "", "typed"},
        {"another account typed before the answer", "帐号=张三\r\n", "密钥",
         [](FakeWindow& w) { w.type(Unit::编辑框_帐号, "李四"); }, "", ""},
        {"the keyring wins over an older plain password", "帐号=张三\r\n密码=旧的\r\n", "密钥",
         untouched, "旧的", "密钥"},
        {"nothing in the keyring: the older one stays", "帐号=张三\r\n密码=旧的\r\n", std::nullopt,
         untouched, "旧的", "旧的"},
        {"typed over the older one", "帐号=张三\r\n密码=旧的\r\n", "密钥",
         [](FakeWindow& w) { w.type(Unit::编辑框_密码, "new"); }, "旧的", "new"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Harness h;
        h.writeConfig(std::string("[相关设置]\r\n") + c.file);
        h.writeVersion("1.292");
        h.desktop.files[kUpdateFile] = "1.300";
        if (c.keyring) h.passwords.entries[utf8ToGbk("张三")] = utf8ToGbk(*c.keyring);
        h.passwords.answerAtOnce = false;
        h.start();
        h.program->windowCreated();

        EXPECT_EQ(h.desktop.downloads, std::vector<std::string>{kUpdateFile});
        EXPECT_EQ(h.window.linesStartingWith("box ").size(), 1u) << "the update question";
        EXPECT_EQ(h.passwords.pending(), 1u) << "the keyring has not answered yet";
        EXPECT_EQ(h.window.edit(Unit::编辑框_密码), c.shownBefore);
        c.meanwhile(h.window);
        h.passwords.answer();
        EXPECT_EQ(h.window.edit(Unit::编辑框_密码), c.shownAfter);
    }
}

TEST(WindowCreated, TheKeyringIsAskedOnlyForASavedAccount) {
    Harness h;
    h.writeConfig("[相关设置]\r\n留言开始数=3\r\n");
    h.passwords.answerAtOnce = false;
    h.start();
    h.program->windowCreated();
    EXPECT_EQ(h.passwords.pending(), 0u);
}

TEST(WindowCreated, AnAnswerForAProgramThatIsGoneIsDropped) {
    Harness h;
    h.writeConfig("[相关设置]\r\n帐号=me\r\n");
    h.passwords.entries["me"] = "secret";
    h.passwords.answerAtOnce = false;
    h.start();
    h.program->windowCreated();
    h.start();  // a new program on the same window; the first one's context is gone
    h.passwords.answer();
    EXPECT_EQ(h.window.edit(Unit::编辑框_密码), "");
}

TEST(WindowCreated, StartPositionResetTable) {
    const struct {
        const char* file;
        const char* box;
    } cases[] = {
        {"留言开始数=499\r\n", "499"},
        {"留言开始数=500\r\n", "0"},
        {"留言开始数=750\r\n", "0"},
        {"留言开始数=500.5\r\n", "0"},
        {"留言开始数=abc\r\n", "abc"},
        {"留言开始数=\r\n", ""},
        {"帐号=x\r\n", ""},  // a missing key empties the box
    };
    for (const auto& c : cases) {
        Harness h;
        h.writeConfig(std::string("[相关设置]\r\n") + c.file);
        h.start();
        h.program->windowCreated();
        EXPECT_EQ(h.window.edit(Unit::编辑框_好友开始数), c.box) << c.file;
    }
}

TEST(WindowCreated, WithoutASettingsFileTheFormValuesStay) {
    Harness h;
    h.program->windowCreated();
    EXPECT_EQ(h.window.edit(Unit::编辑框_好友开始数), "0");
    EXPECT_TRUE(h.window.linesStartingWith("edit 编辑框_帐号").empty());
    EXPECT_EQ(h.window.edit(Unit::编辑框_版本号), "");
}

TEST(WindowCreated, AnEmptySettingsFileEmptiesAllFourBoxes) {
    Harness h;
    h.writeConfig("");
    h.start();
    h.program->windowCreated();
    EXPECT_EQ(h.window.edit(Unit::编辑框_好友开始数), "");
    EXPECT_EQ(h.window.linesStartingWith("edit ").size(), 6u);  // four boxes, version, update text
}

// The update question: asked exactly when a downloaded version text differs from the local one.
TEST(UpdateCheck, QuestionTable) {
    const struct {
        const char* local;  // nullptr: no version.ini
        std::optional<std::string> downloaded;
        bool asked;
    } cases[] = {
        {"1.292", "1.292", false},      {"1.292", "1.292\r\n", true},
        {"1.292", "1.100", true},       {"1.292", "1.300", true},
        {nullptr, "1.292", true},       {nullptr, "", false},
        {"1.292", std::nullopt, false},  // a failed download is no news
        {nullptr, std::nullopt, false}, {"1.292", std::string("1.292\0junk", 10), false},
    };
    for (const auto& c : cases) {
        Harness h;
        if (c.local) h.writeVersion(c.local);
        if (c.downloaded) h.desktop.files[kUpdateFile] = *c.downloaded;
        h.start();
        h.program->windowCreated();
        const auto boxes = h.window.linesStartingWith("box ");
        if (c.asked) {
            EXPECT_EQ(
                boxes,
                std::vector<std::string>{"box 程序已经有新版本了，是否更新版本。 [4 已有新程序：]"})
                << (c.local ? c.local : "-") << " / " << c.downloaded.value_or("(failed)");
        } else {
            EXPECT_TRUE(boxes.empty())
                << (c.local ? c.local : "-") << " / " << c.downloaded.value_or("(failed)");
        }
        EXPECT_TRUE(h.desktop.opened.empty());  // the default answer is No
        EXPECT_EQ(h.desktop.downloads, std::vector<std::string>{kUpdateFile});
    }
}

TEST(UpdateCheck, YesOpensTheMakersDownloadPage) {
    Harness h;
    h.writeVersion("1.292");
    h.desktop.files[kUpdateFile] = "1.300";
    h.start();
    h.window.answerNextBox(kAnswerYes);
    h.program->windowCreated();
    EXPECT_EQ(h.desktop.opened, std::vector<std::string>{"http://127.0.0.1:18087/soft"});
}

TEST(WindowCreated, TheSiteProfileComesFromTheSettingsFile) {
    Harness h;
    h.writeConfig("[站点]\r\n作者主机=https://maker.example:8443\r\n博客主机=bad host\r\n");
    h.start();
    h.program->windowCreated();
    EXPECT_EQ(h.window.trace().front(), "navigate https://maker.example:8443/soft");
    EXPECT_EQ(h.desktop.downloads,
              std::vector<std::string>{"https://maker.example:8443/soft/updata.txt"});
    EXPECT_EQ(h.program->context().site.blog.text(),
              "127.0.0.1:18083");  // a malformed value keeps the default
}

}  // namespace
}  // namespace tavimo::test
