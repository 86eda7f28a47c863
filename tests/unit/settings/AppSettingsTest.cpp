/*
 * Exercises AppSettings, which keeps an account, a start position and a message in a GBK-encoded
 * config.ini. It also hands the password to a keyring through a password store, reads site host
 * addresses and a version file, and chooses the folder for its settings. The fixture makes a fresh
 * AppSettings on each settings() call, so each load reads the file anew. The FakePasswordStore is
 * shared by all of them and can hold the keyring's answer back until store.answer() is called. The
 * `_gbk` literals are the GBK bytes the file holds, compared byte for byte with what loads and
 * saves produce.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>

#include "settings/AppSettings.h"
#include "support/FakePasswordStore.h"
#include "support/SystemSeams.h"
#include "support/TempFolder.h"
#include "text/Gbk.h"

namespace tavimo {
namespace {

namespace fs = std::filesystem;

class AppSettingsTest : public ::testing::Test {
protected:
    fs::path config() const { return dir / "config.ini"; }
    // The config folder and the program folder are both the test folder. The store is the
    // fixture's member, so it outlives each temporary AppSettings; that is how a held-back answer
    // can still reach a callback.
    AppSettings settings() { return AppSettings(dir, dir, store); }

    static void put(const fs::path& path, const std::string& bytes) {
        // Writes through the shared test helper, so the bytes land exactly as given, with no
        // newline conversion.
        test::writeFile(path, bytes);
    }
    static std::string get(const fs::path& path) { return test::readFile(path); }

    test::TempFolder folder{"tavimo-settings"};
    fs::path dir = folder.path();
    test::FakePasswordStore store;
};

// What a keyring answer hands on: whether it came, and what it said.
struct Answer {
    bool came = false;
    bool kept = false;
    std::optional<std::string> password;
};

TEST_F(AppSettingsTest, LoadsTheFourValuesAsStored) {
    // The message value is wrapped in doubled quotes with `\r\n` escapes. It loads as two real
    // lines, and the blank before the closing quotes is kept.
    put(config(),
        "[相关设置]\r\n帐号=张三 & co\r\n留言开始数=499\r\n留言内容=\"\"你好\\r\\n再见 \"\"\r\n"_gbk);
    ASSERT_TRUE(settings().configExists());
    const auto saved = settings().load();
    EXPECT_EQ(saved.account, "张三 & co"_gbk);
    EXPECT_EQ(saved.password, "") << "the password is never in the file";
    EXPECT_EQ(saved.startPosition, "499");
    EXPECT_EQ(saved.message, "你好\r\n再见 "_gbk);
}

// An empty file counts as existing; each key it lacks loads as an empty string.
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

// Earlier builds stored a message with line breaks in one pair of double quotes with C
// escapes inside; it must come back as the lines it held. Anything not wholly in that form
// reads as any other value does.
TEST_F(AppSettingsTest, AMessageAnEarlierBuildSavedReadsAsItMeant) {
    // Every case also stores an account after the message, so a value that swallowed the following
    // line would show up as a wrong account.
    const struct {
        const char* name;
        std::string stored;  // as the line "留言内容=..." holds it
        std::string message;
    } cases[] = {
        {"two lines", R"("a\r\nb")", "a\r\nb"},
        {"blanks around it", "  \"a\\r\\nb\" \t", "a\r\nb"},
        {"every escape", R"("\"引号\" C:\\dir\\ x\n")"_gbk, "\"引号\" C:\\dir\\ x\n"_gbk},
        {"blanks at the ends kept", R"(" 你好 ")"_gbk, " 你好 "_gbk},
        // B0 5C: a GBK character whose second byte is "\"; earlier builds doubled it too.
        {"GBK trail byte backslash", "\"\xB0\x5C\x5C\\r\\n\"", "\xB0\x5C\r\n"},
        {"today's own form", R"(""a\r\nb "c""")", "a\r\nb \"c\""},
        {"typed backslashes", R"(C:\new\r\n)", R"(C:\new\r\n)"},
        {"typed quotes inside", R"(he said "hi")", R"(he said "hi")"},
        {"quotes at the ends only", R"("a" or "b")", R"(a" or "b)"},
        {"an escape earlier builds never wrote", R"("C:\data\r\n")", R"(C:\data\r\n)"},
        {"a last backslash escaping the closing quote", R"("a\r\nb\")", R"(a\r\nb\)"},
        {"a lone quote", "\"", "\""},
    };
    for (const auto& c : cases) {
        put(config(), "[相关设置]\r\n留言内容="_gbk + c.stored + "\r\n帐号=me\r\n"_gbk);
        const auto saved = settings().load();
        EXPECT_EQ(saved.message, c.message) << c.name;
        EXPECT_EQ(saved.account, "me") << c.name;
    }
    // An account in the quoted form only loses its outer quotes; its escapes stay as text.
    put(config(), "[相关设置]\r\n帐号=\"a\\r\\nb\"\r\n"_gbk);
    EXPECT_EQ(settings().load().account, "a\\r\\nb") << "only the message was ever quoted so";
}

// What this build writes reads back unchanged, also when it looks like the earlier form, and an
// earlier build's message saved again goes into this build's form.
TEST_F(AppSettingsTest, AMessageSavedNowReadsBackUnchanged) {
    // Several of these look like the earlier quoted form or hold quotes and backslashes, so they
    // would be misread if saving did not set them apart.
    const std::string messages[] = {
        "plain",  "第一行\r\n第二行"_gbk, R"("a\r\nb")", R"("")", "\"\r\n\"", R"(C:\new)",
        " \\\" ", "\xB0\x5C\r\n",
    };
    for (const auto& message : messages) {
        settings().saveMessage(message);
        EXPECT_EQ(settings().load().message, message) << message;
    }

    // An earlier-form value, loaded and saved again, is rewritten with doubled outer quotes. It
    // still loads as the same two lines.
    put(config(), "[相关设置]\r\n留言内容=\"a\\r\\nb\"\r\n"_gbk);
    auto s = settings();
    s.saveMessage(s.load().message);
    EXPECT_EQ(get(config()), "[相关设置]\r\n留言内容=\"\"a\\r\\nb\"\"\r\n"_gbk);
    EXPECT_EQ(settings().load().message, "a\r\nb");
}

// Typed characters GBK lacks reach the window as references ("&#128512;"): config.ini and the
// keyring keep the characters themselves, so a restart shows what was typed.
TEST_F(AppSettingsTest, CharactersGbkLacksAreKeptAsTyped) {
    // The emoji are absent from GBK. Whatever form utf8ToGbk gives them, gbkToUtf8 of the loaded
    // values must bring back the original UTF-8.
    const std::string account = utf8ToGbk("小明😀");
    settings().saveAccount(account);
    settings().saveMessage(utf8ToGbk("早上好🌞\r\n第二行"));
    settings().savePassword(account, utf8ToGbk("pw🔑"), [](bool) {});
    const SettingsStore::Saved saved = settings().load();
    EXPECT_EQ(gbkToUtf8(saved.account), "小明😀");
    EXPECT_EQ(gbkToUtf8(saved.message), "早上好🌞\r\n第二行");
    std::optional<std::string> password;
    // The password is looked up under the account as loaded from the file. The key used when
    // saving and when loading must therefore survive the round trip.
    settings().loadPassword(saved.account, [&](std::optional<std::string> p) { password = p; });
    ASSERT_TRUE(password.has_value()) << "found under the account as config.ini holds it";
    EXPECT_EQ(gbkToUtf8(*password), "pw🔑");
}

TEST_F(AppSettingsTest, TheKeyringsPasswordArrivesWhenItAnswers) {
    // A plain password from an older file still loads until a save moves it out.
    put(config(), "[相关设置]\r\n帐号=me\r\n密码=old plain\r\n"_gbk);
    EXPECT_EQ(settings().load().password, "old plain") << "an older file's, until it is moved";

    store.entries["me"] = "from keyring";
    // With answerAtOnce false, the callback is held until store.answer() runs.
    store.answerAtOnce = false;
    Answer answer;
    settings().loadPassword("me", [&](std::optional<std::string> password) {
        answer = {true, false, std::move(password)};
    });
    EXPECT_FALSE(answer.came) << "nothing waits for the keyring";
    store.answer();
    EXPECT_TRUE(answer.came);
    EXPECT_EQ(answer.password, "from keyring");

    // With the keyring unavailable and answers immediate, the callback runs during loadPassword
    // and overwrites the earlier "from keyring" with nullopt. If it never ran, the check below
    // would fail.
    store.available = false;
    store.answerAtOnce = true;
    settings().loadPassword("me", [&](std::optional<std::string> password) {
        answer = {true, false, std::move(password)};
    });
    EXPECT_EQ(answer.password, std::nullopt) << "no keyring service on this desktop";
}

// An older file's plain password goes once the keyring has answered, kept or not, and not
// before: until then it may be the only copy. The answer may come after the settings object
// is gone.
TEST_F(AppSettingsTest, SavingThePasswordMovesItOutOfTheFileOnceTheKeyringAnswers) {
    // `before` and `after` differ only by the plain password line; the other keys keep their
    // order.
    const std::string before = "[相关设置]\r\n帐号=me\r\n密码=hunter2\r\n留言开始数=7\r\n"_gbk;
    const std::string after = "[相关设置]\r\n帐号=me\r\n留言开始数=7\r\n"_gbk;
    // One pass uses a keyring that keeps the password and one has none. The plain line goes in
    // both, but only after the answer arrives.
    for (const bool keyring : {true, false}) {
        put(config(), before);
        store.entries.clear();
        store.available = keyring;
        store.answerAtOnce = false;
        Answer answer;
        settings().savePassword("me", "new secret", [&](bool kept) { answer = {true, kept, {}}; });
        EXPECT_EQ(get(config()), before) << "the keyring has not answered yet";
        EXPECT_FALSE(answer.came);

        store.answer();
        ASSERT_TRUE(answer.came);
        EXPECT_EQ(answer.kept, keyring);
        EXPECT_EQ(get(config()), after) << keyring;
        EXPECT_EQ(get(config()).find("secret"), std::string::npos) << "never written in clear";
        EXPECT_EQ(store.entries.count("me"), keyring ? 1u : 0u);
    }
}

// Answering at once with no keyring leaves no config.ini behind: the password is not written as a
// fallback.
TEST_F(AppSettingsTest, WithoutAKeyringThePasswordIsWrittenNowhere) {
    store.available = false;
    Answer answer;
    settings().savePassword("me", "secret", [&](bool kept) { answer = {true, kept, {}}; });
    EXPECT_TRUE(answer.came);
    EXPECT_FALSE(answer.kept);
    EXPECT_FALSE(fs::exists(config()));
}

// The second start-position save overwrites the first. ProfileFile reads the raw keys to show that
// no password key was written.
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
    // config.ini's folder would be a regular file, so every save fails the same way.
    AppSettings s(dir / "plain", dir, store);  // config.ini would lie under a regular file
    EXPECT_TRUE(s.takeWriteProblems().empty());
    s.saveAccount("me");
    s.saveMessage("hello");
    s.saveStartPosition("1");
    EXPECT_FALSE(s.configExists());
    const auto problems = s.takeWriteProblems();
    // One problem per failed save: account, message and start position.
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
    // With no file, each role's address is the built-in default.
    EXPECT_EQ(settings().siteProfile().address(Role::Blog), SiteProfile{}.blog) << "no file";
    put(config(),
        "[站点]\r\n登录主机=login.example:8080\r\n博客主机=blog.example\r\n头像主机=[::1]:9\r\n"
        "社区主机=https://community.example\r\n"_gbk);
    const SiteProfile profile = settings().siteProfile();
    const SiteProfile defaults;
    EXPECT_EQ(profile.signIn.text(), "login.example:8080");
    EXPECT_EQ(profile.blog.text(), "blog.example");
    EXPECT_EQ(profile.avatar.text(), "[::1]:9");
    // A host given with an https scheme is accepted, and url() joins it with the path.
    EXPECT_EQ(profile.url(Role::Community, "/x"), "https://community.example/x");
    EXPECT_EQ(profile.space, defaults.space);
    EXPECT_EQ(profile.signOut, defaults.signOut);
    EXPECT_EQ(profile.maker, defaults.maker);
}

TEST_F(AppSettingsTest, MalformedHostsFallBackToTheDefaults) {
    // Rejected: an empty value, another scheme, a trailing slash, a path, a blank inside, and a
    // port above 65535.
    const char* malformed[] = {"", "ftp://x:1", "https://x/", "x:1/path", "a b:1", "x:99999"};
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
    // The same object sees version.ini once it appears, so the version is read on each call rather
    // than at construction.
    AppSettings s(dir, programDir, store);
    EXPECT_EQ(s.localVersion(), "");
    put(programDir / "version.ini", "[相关设置]\r\nversion=1.292\r\n"_gbk);
    EXPECT_EQ(s.localVersion(), "1.292");
}

TEST_F(AppSettingsTest, ConfigDirIsTheProgramDirWhenWritable) {
    // A writable folder is chosen as it is. Counting zero entries afterwards shows the probe file
    // left nothing behind.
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
    // An absolute XDG_CONFIG_HOME is used. Unset, empty or relative values fall back to
    // HOME/.config.
    const Case cases[] = {
        {(dir / "xdg").string(), dir / "xdg" / "Tavimo"},
        {std::nullopt, dir / "home" / ".config" / "Tavimo"},
        {"", dir / "home" / ".config" / "Tavimo"},
        {"relative/path", dir / "home" / ".config" / "Tavimo"},
    };
    const test::ScopedEnv home("HOME", (dir / "home").string());
    for (const auto& c : cases) {
        // Passing nullopt unsets the variable for this pass; the previous value returns when `xdg`
        // goes out of scope.
        const test::ScopedEnv xdg("XDG_CONFIG_HOME", c.xdg);
        const fs::path chosen = AppSettings::chooseConfigDir(unwritable);
        EXPECT_EQ(chosen, c.expected);
        EXPECT_TRUE(fs::is_directory(chosen));
        // The chosen folder is made and left at 0700, whatever mode it would otherwise be created
        // with.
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
