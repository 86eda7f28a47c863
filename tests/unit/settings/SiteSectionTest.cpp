// Section "站点" as the preferences read and save it, and where config.ini lives and why.
#include <gtest/gtest.h>

#include <filesystem>

#include "settings/AppSettings.h"
#include "settings/ConfigLocation.h"
#include "settings/SiteSection.h"
#include "support/SystemSeams.h"
#include "support/TempFolder.h"
#include "text/Gbk.h"

namespace tavimo {
namespace {

namespace fs = std::filesystem;
using test::readFile;
using test::writeFile;

// file is built from path during construction, so path must be declared after folder and before
// file.
class SiteSectionTest : public ::testing::Test {
protected:
    test::TempFolder folder{"tavimo-site"};
    fs::path path = folder.path() / "config.ini";
    ProfileFile file{path};
};

// siteValueProblem returns empty text for a usable value and a reason otherwise. Usable values:
// empty, a host, host:port with a port from 1 to 65535, a bracketed IPv6 literal, or an http or
// https prefix. Unusable values: another scheme, a path, a blank inside, port 0 or 65536. abc:80
// passes for Role::SignIn but fails for Role::Avatar.
TEST(SiteValueProblem, TellsWhyAValueCannotBeUsed) {
    const struct {
        Role role;
        const char* value;
        bool usable;
    } cases[] = {
        {Role::SignIn, "", true},  // empty: the built-in default
        {Role::SignIn, "login.example.com:8080", true},
        {Role::Blog, "blog.example.com", true},
        {Role::Space, "[::1]:80", true},
        {Role::SignIn, "https://login.example.com", true},
        {Role::SignIn, "http://login.example.com:81", true},
        {Role::SignIn, "ftp://login.example.com", false},
        {Role::SignIn, "login.example.com/x", false},
        {Role::SignIn, "login example", false},
        {Role::SignIn, "host:0", false},
        {Role::Maker, "host:65536", false},
        {Role::Avatar, "img.example:80", true},
        {Role::Avatar, "abc:80", false},  // the avatar marker needs four letters of host
        {Role::SignIn, "abc:80", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(siteValueProblem(c.role, c.value).empty(), c.usable) << c.value;
        // Every row must agree with parseSiteAddress, except the empty value, which stands for the
        // default rather than an address.
        EXPECT_EQ(siteValueProblem(c.role, c.value).empty(),
                  c.value[0] == '\0' || parseSiteAddress(c.role, c.value).has_value())
            << "the program reads the value the same way: " << c.value;
    }
    EXPECT_NE(siteValueProblem(Role::Avatar, "abc:80"), siteValueProblem(Role::Avatar, "a b"))
        << "the short avatar host gets its own reason";
}

// Stored values are the raw text by position, bad ones included; here index 2 holds 博客主机 and index
// 6 holds 作者主机. siteProfileOf is where a bad or empty value falls back to SiteProfile's default.
TEST_F(SiteSectionTest, StoredValuesAreReadAsTheFileHoldsThem) {
    EXPECT_EQ(storedSiteValues(file), SiteValues{}) << "no file";
    writeFile(path, "[站点]\r\n博客主机=blog.example:81\r\n作者主机=ftp://bad\r\n"_gbk);
    const SiteValues values = storedSiteValues(file);
    EXPECT_EQ(values[2], "blog.example:81");
    EXPECT_EQ(values[6], "ftp://bad") << "a bad value is shown so that it can be mended";
    EXPECT_EQ(values[0], "");

    const SiteProfile profile = siteProfileOf(values);
    EXPECT_EQ(profile.blog.text(), "blog.example:81");
    EXPECT_EQ(profile.maker, SiteProfile{}.maker) << "the bad value falls back";
    EXPECT_EQ(profile.signIn, SiteProfile{}.signIn);
}

// The built-in site applies with no file, with no 站点 section, or with only empty and unusable
// entries; one usable value for any role turns it off.
TEST_F(SiteSectionTest, BuiltInSiteOnlyWhenNoRoleHasAUsableValue) {
    const struct {
        const char* content;
        bool builtIn;
    } cases[] = {
        {nullptr, true},
        {"[相关设置]\r\n帐号=a\r\n", true},
        {"[站点]\r\n登录主机=\r\n作者主机=ftp://x\r\n头像主机=abc:1\r\n", true},
        {"[站点]\r\n作者主机=maker.example:80\r\n", false},
        {"[站点]\r\n头像主机=img.example:80\r\n", false},
    };
    for (const auto& c : cases) {
        fs::remove(path);
        // The table's text is UTF-8 source and is converted to GBK before it is written.
        if (c.content) writeFile(path, utf8ToGbk(c.content));
        EXPECT_EQ(usesBuiltInSite(file), c.builtIn) << (c.content ? c.content : "no file");
    }
}

// Only the 站点 section changes. A replaced key keeps its place, an emptied key loses its line, and
// a key the file lacked is added after the section's last non-blank line. An unknown key like 其他
// stays, and so do the other sections and the mode set just below.
TEST_F(SiteSectionTest, SavingReplacesTheSectionAndKeepsEveryOtherLine) {
    writeFile(path, utf8ToGbk("; 手写的注释\r\n[相关设置]\r\n帐号=张三\r\n\r\n[站点]\r\n"
                              "登录主机=old.example:1\r\n博客主机=blog.example:2\r\n"
                              "其他=留着\r\n\r\n[别的]\r\nx=1\r\n"));
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    SiteValues values;
    values[0] = "login.example.com:8080";  // replaced
    values[4] = "out.example.com:81";      // added to the section
    // the blog value is emptied: its key goes, the built-in default applies
    ASSERT_TRUE(saveSiteValues(file, values));
    EXPECT_EQ(readFile(path), utf8ToGbk("; 手写的注释\r\n[相关设置]\r\n帐号=张三\r\n\r\n[站点]\r\n"
                                        "登录主机=login.example.com:8080\r\n其他=留着\r\n"
                                        "退出主机=out.example.com:81\r\n\r\n[别的]\r\nx=1\r\n"));
    if (test::systemIsPosix()) {
        EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read)
            << "the file keeps its mode";
    }
    // Exactly one entry, config.ini itself.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1)
        << "no staged copy is left behind";
}

// A new file gets GBK text with CRLF line ends and owner-only mode.
TEST_F(SiteSectionTest, SavingIntoANewFileWritesGbkWithWindowsLineEnds) {
    SiteValues values;
    values[6] = "maker.example:80";
    ASSERT_TRUE(saveSiteValues(file, values));
    EXPECT_EQ(readFile(path),
              "[\xd5\xbe\xb5\xe3]\r\n\xd7\xf7\xd5\xdf\xd6\xf7\xbb\xfa=maker.example:80\r\n");
    if (test::systemIsPosix()) {
        EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::owner_write);
    }
}

// A file with a UTF-8 mark keeps it, the added section is written in UTF-8, and reads of it still
// return GBK.
TEST_F(SiteSectionTest, AFileSavedAsUtf8WithItsMarkStaysUtf8AndReadable) {
    const std::string bom = "\xEF\xBB\xBF";
    writeFile(path, bom + "[相关设置]\r\n帐号=张三\r\n");  // UTF-8, as a Linux editor saves it
    SiteValues values;
    values[0] = "login.example.com:80";
    ASSERT_TRUE(saveSiteValues(file, values));
    EXPECT_EQ(readFile(path),
              bom + "[相关设置]\r\n帐号=张三\r\n[站点]\r\n登录主机=login.example.com:80\r\n");
    EXPECT_EQ(storedSiteValues(file)[0], "login.example.com:80");
    EXPECT_EQ(file.read("相关设置"_gbk, "帐号"_gbk), "张三"_gbk);
}

// When every value is the default, nothing needs storing, so no file is created.
TEST_F(SiteSectionTest, SavingOnlyDefaultsCreatesNoFile) {
    ASSERT_TRUE(saveSiteValues(file, SiteValues{}));
    EXPECT_FALSE(fs::exists(path));
}

// First a folder stands at path: the save fails and the folder stays. Then the parent folder is
// read-only: the save is refused, the old bytes stay, and config.ini remains the folder's only
// entry.
TEST_F(SiteSectionTest, AFailedSaveLeavesTheOldFileWhole) {
    SiteValues values;
    values[0] = "new.example:2";
    values[1] = "space.example:3";
    // A config.ini that is a folder cannot be read as a file: nothing may replace it.
    fs::create_directories(path);
    EXPECT_FALSE(saveSiteValues(file, values));
    EXPECT_TRUE(fs::is_directory(path));
    fs::remove(path);

    const std::string before = "[站点]\r\n登录主机=old.example:1\r\n"_gbk;
    writeFile(path, before);
    const auto saved = test::runWithoutWriteAccess(folder.path(), [&] {
        return std::string(saveSiteValues(file, values) ? "saved" : "refused");
    });
    if (!saved) GTEST_SKIP() << "this system cannot make a folder read-only for the test";
    EXPECT_EQ(*saved, "refused") << "no copy can be staged in a read-only folder";
    EXPECT_EQ(readFile(path), before);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1);
}

// config.ini goes in the program folder when that folder can be used. A program path below a
// regular file, or an installed copy under /usr, moves it to Tavimo under XDG_CONFIG_HOME, and
// reason says which case applied.
TEST_F(SiteSectionTest, ConfigLocationSaysWhyItIsThere) {
    EXPECT_EQ(locateConfig(folder.path()).reason, ConfigReason::ProgramFolder);
    EXPECT_EQ(locateConfig(folder.path()).file(), folder.path() / "config.ini");

    if (!test::systemIsPosix()) return;  // Windows keeps settings by its own rules
    writeFile(folder.path() / "plain", "x");
    // The user's folder lies in this test's own XDG_CONFIG_HOME, never the real one.
    const test::ScopedEnv xdg("XDG_CONFIG_HOME", (folder.path() / "xdg").string());
    const ConfigLocation readOnly = locateConfig(folder.path() / "plain" / "program");
    const ConfigLocation installed = locateConfig("/usr/lib/tavimo");
    EXPECT_EQ(readOnly.reason, ConfigReason::ProgramFolderReadOnly);
    EXPECT_EQ(readOnly.dir, folder.path() / "xdg" / "Tavimo");
    EXPECT_EQ(installed.reason, ConfigReason::InstalledCopy);
    EXPECT_EQ(installed.dir, folder.path() / "xdg" / "Tavimo");
    EXPECT_TRUE(AppSettings::isInstalledCopy("/usr/local/lib/tavimo"));
    // /usrx does not count as /usr, so the match is on a whole path component, not a text prefix.
    EXPECT_FALSE(AppSettings::isInstalledCopy("/usrx/lib/tavimo"));
}

}  // namespace
}  // namespace tavimo
