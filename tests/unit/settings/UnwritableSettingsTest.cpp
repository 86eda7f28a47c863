// Settings in a folder the program may not write: the login and the messaging click tell the
// user once per run which file could not be saved and why, and that an older plain-text
// password stays in it; the workflows go on as before.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/Harness.h"
#include "support/Pages.h"
#include "support/SystemSeams.h"
#include "text/Gbk.h"

namespace tavimo::test {
namespace {

using ::testing::HasSubstr;

std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& line : lines) out += line + "\n";
    return out;
}

class UnwritableSettings : public ::testing::Test {
protected:
    Harness h;
    const std::string before = "[相关设置]\r\n帐号=old\r\n密码=plain\r\n留言开始数=1\r\n";
    void SetUp() override {
        h.site.respond = [](const SentRequest& r) -> std::optional<std::string> {
            if (r.url.find("myfriend.html?page=1") != std::string::npos)
                return friendPage({{"Alice", 678}}, false);
            if (r.url.find("writeMsgJs") != std::string::npos)
                return utf8ToGbk("<script>alert('留言成功了');</script>");
            return std::string("welcome");
        };
        h.writeConfig(before);
    }
    // A login and a messaging click (three more writes) in the read-only folder; the message
    // boxes shown and the last status.
    std::optional<std::string> boxesOfARun() {
        return runWithoutWriteAccess(h.dir, [this] {
            h.login("new", "secret");
            h.window.tick();
            h.window.type(Unit::编辑框_留言内容, "你好");
            h.window.click(Unit::按钮_开始留言);
            return joined(h.window.linesStartingWith("box ")) + "status " + h.window.status();
        });
    }
};

TEST_F(UnwritableSettings, TheUserIsToldOnceWhichFileAndWhy) {
    const auto run = boxesOfARun();
    if (!run) GTEST_SKIP() << "this system cannot make a folder read-only for the test";
    const std::string file = (h.dir / "config.ini").string();
    const std::vector<std::string> expected = {
        "box 设置未能保存到 " + file +
            "（没有写入权限）。帐号、留言内容和留言开始数的更改不会被记住。"
            "旧的明文密码未能从设置文件中删除，它仍以明文保存在 " +
            file + "（没有写入权限）。请手动删除其中的“密码”一行。",
        "box 好友漫游完成！你可点击-打卡随机漫游按钮-访问",
    };
    EXPECT_EQ(*run, joined(expected) + "status 好友漫游完成！")
        << "one box for both, once per run; the workflows run to their end";
    EXPECT_EQ(readFile(h.dir / "config.ini"), utf8ToGbk(before)) << "nothing was written";
    EXPECT_EQ(h.saved("帐号"), "old") << "nothing claims the new account was saved";
}

TEST_F(UnwritableSettings, AWritableFolderShowsNoBox) {
    h.login("new", "secret");
    h.window.tick();
    h.window.type(Unit::编辑框_留言内容, "你好");
    h.window.click(Unit::按钮_开始留言);
    EXPECT_THAT(joined(h.window.linesStartingWith("box ")),
                ::testing::Not(HasSubstr("设置未能保存")));
    EXPECT_EQ(h.saved("帐号"), "new");
    EXPECT_FALSE(h.configHas("密码"));
}

}  // namespace
}  // namespace tavimo::test
