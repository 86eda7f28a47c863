// Settings in a folder the program may not write: the user is told once per run which file
// could not be saved and why, and that an older plain-text password stays in it; the workflows
// go on as before. The box comes when the click that wrote has ended: never in the login, the
// harvest or the middle of a messaging run.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/Harness.h"
#include "support/Pages.h"
#include "support/SystemSeams.h"
#include "text/Gbk.h"

namespace tavimo::test {
namespace {

using ::testing::HasSubstr;

const std::string kBefore = "[相关设置]\r\n帐号=old\r\n密码=plain\r\n留言开始数=1\r\n";
const std::string kHarvestDone = "status 提取完毕,共提取到1个好友.";
const std::string kRunDone = "status 好友漫游完成！";
const std::string kRunDoneBox = "box 好友漫游完成！你可点击-打卡随机漫游按钮-访问";
// The notes, with "<config.ini>" for the settings file's full path.
const std::string kNotSaved =
    "设置未能保存到 <config.ini>（没有写入权限）。帐号、留言内容和留言开始数的更改不会被记住。";
const std::string kPlainLeft =
    "旧的明文密码未能从设置文件中删除，它仍以明文保存在 <config.ini>（没有写入权限）。"
    "请手动删除其中的“密码”一行。";

std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& line : lines) out += line + "\n";
    return out;
}

// The program on a one-friend site and an older config.ini that still holds a plain password.
struct OneFriendSite : Harness {
    OneFriendSite() {
        site.respond = [](const SentRequest& r) -> std::optional<std::string> {
            if (r.url.find("myfriend.html?page=1") != std::string::npos)
                return friendPage({{"Alice", 678}}, false);
            if (r.url.find("writeMsgJs") != std::string::npos)
                return utf8ToGbk("<script>alert('留言成功了');</script>");
            return std::string("welcome");
        };
        writeConfig(kBefore);
    }
    void loginAndHarvest() { login("new", "secret"); }
    // Saves the message text, then the start position after the posts.
    void runMessaging() {
        window.tick();
        window.type(Unit::编辑框_留言内容, "你好");
        window.click(Unit::按钮_开始留言);
    }
    // The clicks, the boxes and the final statuses of the harvest and of the messaging run,
    // from trace line `from` on; config.ini's full path reads "<config.ini>".
    std::string milestonesFrom(std::size_t from) const {
        const std::string path = (dir / "config.ini").string();
        const auto& trace = window.trace();
        std::string out;
        for (std::size_t i = from; i < trace.size(); ++i) {
            std::string line = trace[i];
            if (!line.starts_with("click ") && !line.starts_with("box ") && line != kHarvestDone &&
                line != kRunDone)
                continue;
            for (auto at = line.find(path); at != std::string::npos; at = line.find(path))
                line.replace(at, path.size(), "<config.ini>");
            out += line + "\n";
        }
        return out;
    }
};

TEST(UnwritableSettings, TheUserIsToldOnceWhichFileAndWhyAfterTheClickEnds) {
    const struct {
        const char* unwritable;
        bool loginWritesFail;    // else the folder turns read-only after the login
        bool clickInTheHarvest;  // 查看网页 clicked while the harvest waits between pages
        std::vector<std::string> milestones;
        std::string accountSaved;
    } cases[] = {
        {"from the start: the login's writes fail, then the messaging run's",
         true,
         false,
         {"click 按钮_登陆", kHarvestDone, "box " + kNotSaved + kPlainLeft, "click 按钮_开始留言",
          kRunDone, kRunDoneBox},
         "old"},
        {"from the start, and a click ends inside the harvest",
         true,
         true,
         {"click 按钮_登陆", "click 按钮_查看网页", kHarvestDone, "box " + kNotSaved + kPlainLeft,
          "click 按钮_开始留言", kRunDone, kRunDoneBox},
         "old"},
        {"after the login: only the messaging run's writes fail",
         false,
         false,
         {"click 按钮_开始留言", kRunDone, kRunDoneBox, "box " + kNotSaved},
         "new"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unwritable);
        OneFriendSite h;
        if (!c.loginWritesFail) h.loginAndHarvest();
        if (c.clickInTheHarvest)
            h.window.at(h.window.now() + 1, [&h] { h.window.click(Unit::按钮_查看网页); });
        const std::string before = readFile(h.dir / "config.ini");
        const std::size_t from = h.window.trace().size();
        const auto run = runWithoutWriteAccess(h.dir, [&h, &c, from] {
            if (c.loginWritesFail) h.loginAndHarvest();
            h.runMessaging();
            return h.milestonesFrom(from);
        });
        if (!run) GTEST_SKIP() << "this system cannot make a folder read-only for the test";
        EXPECT_EQ(*run, joined(c.milestones))
            << "one box for both notes, once per run, after the click that wrote has ended; the "
               "workflows run to their end";
        EXPECT_EQ(readFile(h.dir / "config.ini"), before) << "nothing was written";
        EXPECT_EQ(h.saved("帐号"), c.accountSaved) << "nothing claims the new account was saved";
    }
}

TEST(UnwritableSettings, AWritableFolderShowsNoBox) {
    OneFriendSite h;
    h.loginAndHarvest();
    h.runMessaging();
    EXPECT_THAT(joined(h.window.linesStartingWith("box ")),
                ::testing::Not(HasSubstr("设置未能保存")));
    EXPECT_EQ(h.saved("帐号"), "new");
    EXPECT_FALSE(h.configHas("密码"));
}

}  // namespace
}  // namespace tavimo::test
