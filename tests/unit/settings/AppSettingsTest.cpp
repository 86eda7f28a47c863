#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <sstream>

#include "settings/AppSettings.h"
#include "support/SystemSeams.h"
#include "support/TempFolder.h"
#include "text/Gbk.h"

namespace tavimo {
namespace {

namespace fs = std::filesystem;

// A keyring in memory; `available = false` is a desktop without any keyring service.
class FakePasswordStore : public PasswordStore {
public:
    bool available = true;
    std::map<std::string, std::string> entries;

    bool save(const std::string& account, const std::string& password) override {
        if (!available) return false;
        entries[account] = password;
        return true;
    }
    std::optional<std::string> load(const std::string& account) override {
        const auto it = entries.find(account);
        if (!available || it == entries.end()) return std::nullopt;
        return it->second;
    }
};

class AppSettingsTest : public ::testing::Test {
protected:
    fs::path config() const { return dir / "config.ini"; }
    AppSettings settings() { return AppSettings(dir, dir, store); }

    static void put(const fs::path& path, const std::string& bytes) {
        test::writeFile(path, bytes);
    }
    static std::string get(const fs::path& path) { return test::readFile(path); }

    test::TempFolder folder{"tavimo-settings"};
    fs::path dir = folder.path();
    FakePasswordStore store;
};

TEST_F(AppSettingsTest, LoadsTheFourValuesAsStored) {
    put(config(),
        "[相关设置]\r\n帐号=张三 & co\r\n留言开始数=499\r\n留言内容=\"\"你好\\r\\n再见 \"\"\r\n"_gbk);
    store.entries["张三 & co"_gbk] = "密 码"_gbk;
    ASSERT_TRUE(settings().configExists());
    const auto saved = settings().load();
    EXPECT_EQ(saved.account, "张三 & co"_gbk);
    EXPECT_EQ(saved.password, "密 码"_gbk);
    EXPECT_EQ(saved.startPosition, "499");
    EXPECT_EQ(saved.message, "你好\r\n再见 "_gbk);
}

TEST_F(AppSettingsTest, MissingFileOrKeysLoadEmpty) {
    EXPECT_FALSE(settings().configExists());
    put(config(), "");
    EXPECT_TRUE(settings().configExists());
    const auto saved = settings().load();
    EXPECT_EQ(saved.account, "");
    EXPECT_EQ(saved.password, "");
    EXPECT_EQ(saved.startPosition, "");
    EXPECT_EQ(saved.message, "");
}

TEST_F(AppSettingsTest, TheKeyringWinsOverAnOlderPlainPassword) {
    put(config(), "[相关设置]\r\n帐号=me\r\n密码=old plain\r\n"_gbk);
    EXPECT_EQ(settings().load().password, "old plain") << "nothing in the keyring yet";
    store.entries["me"] = "from keyring";
    EXPECT_EQ(settings().load().password, "from keyring");
    store.available = false;
    EXPECT_EQ(settings().load().password, "old plain") << "no keyring service on this desktop";
}

TEST_F(AppSettingsTest, SavingThePasswordMovesItOutOfTheFile) {
    const std::string before = "[相关设置]\r\n帐号=me\r\n密码=hunter2\r\n留言开始数=7\r\n"_gbk;
    put(config(), before);
    auto s = settings();
    ASSERT_TRUE(s.savePassword("me", "new secret"));
    EXPECT_EQ(store.entries.at("me"), "new secret");
    EXPECT_EQ(get(config()), "[相关设置]\r\n帐号=me\r\n留言开始数=7\r\n"_gbk);
    EXPECT_EQ(get(config()).find("secret"), std::string::npos);

    ASSERT_TRUE(s.savePassword("me", "again"));  // nothing left to move: the file stays as is
    EXPECT_EQ(get(config()), "[相关设置]\r\n帐号=me\r\n留言开始数=7\r\n"_gbk);
    EXPECT_EQ(s.load().password, "again");
}

TEST_F(AppSettingsTest, WithoutAKeyringThePasswordIsWrittenNowhere) {
    store.available = false;
    EXPECT_FALSE(settings().savePassword("me", "secret"));
    EXPECT_FALSE(fs::exists(config()));

    // An older file's plain password is stale now: it goes, and the new one is not written.
    put(config(), "[相关设置]\r\n帐号=me\r\n密码=older\r\n"_gbk);
    EXPECT_FALSE(settings().savePassword("me", "secret"));
    EXPECT_EQ(get(config()), "[相关设置]\r\n帐号=me\r\n"_gbk);
    EXPECT_EQ(settings().load().password, "")
        << "the next start does not bring back the old password";
}

TEST_F(AppSettingsTest, EachSaveWritesItsOwnKey) {
    auto s = settings();
    s.saveMessage("第一行\r\n\\第二行 "_gbk);
    s.saveAccount("李四"_gbk);
    s.saveStartPosition("12");
    s.saveStartPosition("13");
    const ProfileFile raw(config());
    EXPECT_EQ(raw.read("相关设置"_gbk, "帐号"_gbk), "李四"_gbk);
    EXPECT_EQ(raw.read("相关设置"_gbk, "留言开始数"_gbk), "13");
    EXPECT_EQ(raw.read("相关设置"_gbk, "密码"_gbk), "");
    const auto saved = s.load();
    EXPECT_EQ(saved.message, "第一行\r\n\\第二行 "_gbk);
    EXPECT_EQ(saved.account, "李四"_gbk);
    EXPECT_EQ(saved.startPosition, "13");
}

// Every failed save is handed out once, naming the file and the reason in the user's words.
TEST_F(AppSettingsTest, SavesIntoAnUnwritablePlaceAreReported) {
    put(dir / "plain", "x");
    AppSettings s(dir / "plain", dir, store);  // config.ini would lie under a regular file
    EXPECT_TRUE(s.takeWriteProblems().empty());
    s.saveAccount("me");
    s.saveMessage("hello");
    s.saveStartPosition("1");
    EXPECT_FALSE(s.configExists());
    const auto problems = s.takeWriteProblems();
    ASSERT_EQ(problems.size(), 3u);
    for (const auto& problem : problems) {
        EXPECT_EQ(problem.file, utf8ToGbk((dir / "plain" / "config.ini").string()));
        EXPECT_EQ(problem.reason, "文件夹不存在"_gbk);
        EXPECT_FALSE(problem.plainPasswordLeft);
    }
    EXPECT_TRUE(s.takeWriteProblems().empty()) << "each is handed out once";

    auto good = settings();
    good.saveAccount("me");
    EXPECT_TRUE(good.takeWriteProblems().empty());
}

TEST_F(AppSettingsTest, SiteHostsComeFromTheFileWhenWellFormed) {
    EXPECT_EQ(settings().siteProfile().authority(Role::Blog), SiteProfile{}.blog) << "no file";
    put(config(),
        "[站点]\r\n登录主机=login.example:8080\r\n博客主机=blog.example\r\n头像主机=[::1]:9\r\n"_gbk);
    const SiteProfile profile = settings().siteProfile();
    const SiteProfile defaults;
    EXPECT_EQ(profile.signIn, "login.example:8080");
    EXPECT_EQ(profile.blog, "blog.example");
    EXPECT_EQ(profile.avatar, "[::1]:9");
    EXPECT_EQ(profile.space, defaults.space);
    EXPECT_EQ(profile.community, defaults.community);
    EXPECT_EQ(profile.signOut, defaults.signOut);
    EXPECT_EQ(profile.maker, defaults.maker);
}

TEST_F(AppSettingsTest, MalformedHostsFallBackToTheDefaults) {
    const char* malformed[] = {"", "http://x:1", "x:1/path", "a b:1", "x:99999"};
    for (const char* value : malformed) {
        put(config(), "[站点]\r\n空间主机="_gbk + value + "\r\n");
        EXPECT_EQ(settings().siteProfile().space, SiteProfile{}.space) << value;
    }
    put(config(), "[站点]\r\n头像主机=abc:1\r\n"_gbk);
    EXPECT_EQ(settings().siteProfile().avatar, SiteProfile{}.avatar) << "too short for the marker";
}

TEST_F(AppSettingsTest, LocalVersionComesFromVersionIniBesideTheProgram) {
    const fs::path programDir = dir / "program";
    fs::create_directories(programDir);
    AppSettings s(dir, programDir, store);
    EXPECT_EQ(s.localVersion(), "");
    put(programDir / "version.ini", "[相关设置]\r\nversion=1.292\r\n"_gbk);
    EXPECT_EQ(s.localVersion(), "1.292");
}

TEST_F(AppSettingsTest, ConfigDirIsTheProgramDirWhenWritable) {
    EXPECT_EQ(AppSettings::chooseConfigDir(dir), dir);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 0)
        << "the write probe is removed";
}

TEST_F(AppSettingsTest, ConfigDirFallsBackToTheUserConfigFolder) {
    if (!test::systemIsPosix()) GTEST_SKIP() << "XDG folders and mode bits are Linux's";
    put(dir / "plain", "x");
    const fs::path unwritable = dir / "plain" / "program";  // cannot exist: its parent is a file
    struct Case {
        std::optional<std::string> xdg;
        fs::path expected;
    };
    const Case cases[] = {
        {(dir / "xdg").string(), dir / "xdg" / "Tavimo"},
        {std::nullopt, dir / "home" / ".config" / "Tavimo"},
        {"", dir / "home" / ".config" / "Tavimo"},
        {"relative/path", dir / "home" / ".config" / "Tavimo"},
    };
    const test::ScopedEnv home("HOME", (dir / "home").string());
    for (const auto& c : cases) {
        const test::ScopedEnv xdg("XDG_CONFIG_HOME", c.xdg);
        const fs::path chosen = AppSettings::chooseConfigDir(unwritable);
        EXPECT_EQ(chosen, c.expected);
        EXPECT_TRUE(fs::is_directory(chosen));
        EXPECT_EQ(fs::status(chosen).permissions() & fs::perms::all, fs::perms::owner_all);
    }
}

TEST_F(AppSettingsTest, ConfigDirFallsBackToAppDataOnWindows) {
    if (test::systemIsPosix()) GTEST_SKIP() << "Windows keeps settings under %APPDATA%";
    put(dir / "plain", "x");
    const test::ScopedEnv appData("APPDATA", (dir / "appdata").string());
    const fs::path chosen = AppSettings::chooseConfigDir(dir / "plain" / "program");
    EXPECT_EQ(chosen, dir / "appdata" / "Tavimo");
    EXPECT_TRUE(fs::is_directory(chosen));
}

TEST_F(AppSettingsTest, AnInstalledCopyKeepsItsSettingsInTheUserFolderEvenForRoot) {
    if (!test::systemIsPosix()) GTEST_SKIP() << "/usr is Linux's";
    const test::ScopedEnv home("HOME", (dir / "home").string());
    const test::ScopedEnv xdg("XDG_CONFIG_HOME", (dir / "xdg").string());
    // /usr/lib is writable for root, yet an installed program's folder belongs to its package.
    EXPECT_EQ(AppSettings::chooseConfigDir("/usr/lib/tavimo"), dir / "xdg" / "Tavimo");
    EXPECT_EQ(AppSettings::chooseConfigDir("/usr/local/lib/tavimo"), dir / "xdg" / "Tavimo");
}

}  // namespace
}  // namespace tavimo
