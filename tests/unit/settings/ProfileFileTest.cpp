/*
 * Pins down how ProfileFile reads, writes and removes one key of an INI-style profile. The read
 * rules match the Windows profile functions. A write touches only the one line and keeps the
 * file's encoding, line ends and mode. A write that fails leaves the old file and no temp file.
 * Each TEST_F gets a fresh temp folder from the fixture, and most tests loop over a table,
 * removing or overwriting config.ini before each row so one row cannot feed the next. entries()
 * lists the folder after a write, so a stray temporary copy shows up as an extra name.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <sstream>

#include "settings/ProfileFile.h"
#include "support/SystemSeams.h"
#include "support/TempFolder.h"
#include "text/Gbk.h"

namespace tavimo {
namespace {

namespace fs = std::filesystem;

// dir is initialised from folder.path(), which only works because folder is declared first:
// members are built in declaration order.
class ProfileFileTest : public ::testing::Test {
protected:
    // Built from dir on each call, so it keeps the same path after a test deletes and recreates
    // the folder.
    fs::path file() const { return dir / "config.ini"; }

    static void put(const fs::path& path, const std::string& bytes) {
        test::writeFile(path, bytes);
    }
    static std::string get(const fs::path& path) { return test::readFile(path); }
    // Everything in the folder besides the files a case made itself: a temp file left behind.
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir))
            names.push_back(entry.path().filename().string());
        // directory_iterator gives no set order, so the names are sorted before they are compared
        // with sorted expectations.
        std::sort(names.begin(), names.end());
        return names;
    }

    test::TempFolder folder{"tavimo-profile"};
    fs::path dir = folder.path();
};

// One read expectation: content is written to config.ini before the read, and an empty optional
// leaves the file absent.
struct ReadCase {
    const char* name;
    std::optional<std::string> content;  // nothing: no file at all
    std::string section, key, expected;
};

// Each row puts one file, reads one key and expects its value. A key that is absent for any reason
// reads as the empty string, which cannot be told apart from an empty value.
TEST_F(ProfileFileTest, ReadsLikeTheWindowsProfileFunctions) {
    const std::string gbkSection = "相关设置"_gbk, gbkKey = "帐号"_gbk,
                      gbkValue = "张三 & 李四"_gbk;
    // Duplicates resolve to the first occurrence: a k in a second [s] block is not seen, and of
    // two k lines the first wins. After blanks are trimmed, one matching pair of outer quotes,
    // double or single, is stripped. Backslashes stay as written unless the value uses the
    // doubled-quote form the program writes itself; only then are \r, \n and \" decoded. GBK names
    // compare byte for byte: no case folding applies to a trail byte, and a trail byte equal to ]
    // does not end a section name.
    const ReadCase cases[] = {
        {"missing file", std::nullopt, "s", "k", ""},
        {"empty file", "", "s", "k", ""},
        {"missing section", "[t]\r\nk=1\r\n", "s", "k", ""},
        {"missing key", "[s]\r\nj=1\r\n", "s", "k", ""},
        {"key of another section", "[s]\r\n[t]\r\nk=1\r\n", "s", "k", ""},
        {"key before any section", "k=1\r\n[s]\r\n", "s", "k", ""},
        {"CRLF", "[s]\r\nk=1\r\nm=2\r\n", "s", "m", "2"},
        {"LF", "[s]\nk=1\nm=2\n", "s", "m", "2"},
        {"last line without line end", "[s]\nk=last", "s", "k", "last"},
        {"section and key ignore ASCII case", "[SeTtInGs]\nUser=me\n", "settings", "USER", "me"},
        {"blanks around names and =", "  [ s ]  \n\t k \t=\t v w \t\n", "s", "k", "v w"},
        {"first section wins", "[s]\nj=1\n[s]\nk=2\n", "s", "k", ""},
        {"first key wins", "[s]\nk=1\nk=2\n", "s", "k", "1"},
        {"comment lines hold no key", "[s]\n;k=1\n#k=2\nk=3\n", "s", "k", "3"},
        {"empty value", "[s]\nk=\n", "s", "k", ""},
        {"value keeps its own =", "[s]\nk=a=b\n", "s", "k", "a=b"},
        {"older value in quotes", "[s]\nk=\"hello\"\n", "s", "k", "hello"},
        {"quotes keep inner blanks", "[s]\nk=  \" a b \"  \n", "s", "k", " a b "},
        {"unknown escape keeps its backslash", "[s]\nk=\"C:\\temp\\x\"\n", "s", "k", "C:\\temp\\x"},
        {"lone quote is plain", "[s]\nk=\"\n", "s", "k", "\""},
        {"single quotes go too, as on Windows", "[s]\nk='q'\n", "s", "k", "q"},
        {"quotes of two kinds stay", "[s]\nk='q\"\n", "s", "k", "'q\""},
        {"another program's quoted value keeps its backslashes", "[s]\nk=\"C:\\new\"\n", "s", "k",
         "C:\\new"},
        {"the program's own form is decoded", "[s]\nk=\"\"a\\r\\nb \\\"c\\\"\"\"\n", "s", "k",
         "a\r\nb \"c\""},
        {"GBK names and value", "[" + gbkSection + "]\r\n" + gbkKey + "=" + gbkValue + "\r\n",
         gbkSection, gbkKey, gbkValue},
        // B0 41 and B0 61 are two GBK characters whose second bytes are "A" and "a".
        {"GBK bytes compare exactly", "[s]\n\xB0\x41=upper\n", "s", "\xB0\x61", ""},
        {"GBK key with a letter byte", "[s]\n\xB0\x41=upper\n", "s", "\xB0\x41", "upper"},
        // B0 5D: a GBK character whose second byte is "]".
        {"GBK section with a bracket byte", "[\xB0\x5D]\nk=1\n", "\xB0\x5D", "k", "1"},
        {"bracket byte after the section's end", "[s] \xB0\x5D\nk=1\n", "s", "k", "1"},
    };
    // fs::remove returns false for a missing file and does not throw, so each row starts with no
    // file and then writes content only if the row has some.
    for (const auto& c : cases) {
        fs::remove(file());
        if (c.content) put(file(), *c.content);
        // A new ProfileFile for each row, so nothing an earlier object held can answer this read.
        EXPECT_EQ(ProfileFile(file()).read(c.section, c.key), c.expected) << c.name;
    }
}

// before is the file's bytes ahead of the write, or no file at all; after is the exact bytes
// expected once the write is done.
struct WriteCase {
    const char* name;
    std::optional<std::string> before;
    std::string section, key, value, after;
};

// A new file gets CRLF, and an existing file keeps the line end it already uses. A replaced line
// keeps its key's spelling and spacing; only the text after = changes. A new key goes right after
// the section's last non-blank line, so in "[s]\nj=1\n\n\n[t]" it lands after j=1, ahead of the
// blank lines. A missing section is appended at the end, and a missing final line end is added
// first.
TEST_F(ProfileFileTest, WriteChangesOnlyTheOneValue) {
    const std::string gbkSection = "相关设置"_gbk, gbkKey = "留言内容"_gbk, gbkValue = "你好"_gbk;
    // The last row: a value holding CR, LF, a backslash and quotes is stored on one line. CR and
    // LF become \r and \n, the backslash is doubled, each quote gets a backslash, and the whole is
    // wrapped in two quotes on each side.
    const WriteCase cases[] = {
        {"new file uses CRLF", std::nullopt, "s", "k", "v", "[s]\r\nk=v\r\n"},
        {"empty file", "", "s", "k", "v", "[s]\r\nk=v\r\n"},
        {"replace keeps comments, blanks, order (LF)",
         "; top\n[a]\nx=1\n\n[s]\n# note\nj=1\nk=old\nm=3\n\n[b]\ny=2\n", "s", "k", "new",
         "; top\n[a]\nx=1\n\n[s]\n# note\nj=1\nk=new\nm=3\n\n[b]\ny=2\n"},
        {"replace keeps CRLF", "[s]\r\nk=old\r\nm=3\r\n", "s", "k", "new",
         "[s]\r\nk=new\r\nm=3\r\n"},
        {"replace keeps the key's spelling and spacing", "[S]\n  K = old\n", "s", "k", "new",
         "[S]\n  K = new\n"},
        {"new key after the section's last non-blank line", "[s]\nj=1\n\n\n[t]\nx=1\n", "s", "k",
         "v", "[s]\nj=1\nk=v\n\n\n[t]\nx=1\n"},
        {"new key into a last line without line end", "[s]\r\nj=1", "s", "k", "v",
         "[s]\r\nj=1\r\nk=v\r\n"},
        {"new section at the end", "[a]\nx=1\n", "s", "k", "v", "[a]\nx=1\n[s]\nk=v\n"},
        {"new section after a last line without line end", "[a]\nx=1", "s", "k", "v",
         "[a]\nx=1\n[s]\nk=v\n"},
        {"only the first section of a name", "[s]\nk=1\n[s]\nk=2\n", "s", "k", "3",
         "[s]\nk=3\n[s]\nk=2\n"},
        {"empty value", "[s]\nk=old\n", "s", "k", "", "[s]\nk=\n"},
        {"GBK names and value", "[" + gbkSection + "]\r\n" + gbkKey + "=旧"_gbk + "\r\n",
         gbkSection, gbkKey, gbkValue,
         "[" + gbkSection + "]\r\n" + gbkKey + "=" + gbkValue + "\r\n"},
        {"multi-line value goes quoted on one line", std::nullopt, "s", "k", "a\r\nb \\ \"c\" ",
         "[s]\r\nk=\"\"a\\r\\nb \\\\ \\\"c\\\" \"\"\r\n"},
    };
    for (const auto& c : cases) {
        fs::remove(file());
        if (c.before) put(file(), *c.before);
        EXPECT_TRUE(ProfileFile(file()).write(c.section, c.key, c.value)) << c.name;
        EXPECT_EQ(get(file()), c.after) << c.name;
        // config.ini must be the folder's only entry, so the write left no temporary copy behind.
        EXPECT_EQ(entries(), std::vector<std::string>{"config.ini"}) << c.name;
    }
}

// A round trip over values that plain storage would mangle: blanks at the ends, a quote at either
// end, lone backslashes, line breaks, text that already looks like the doubled-quote form, and a
// GBK trail byte that equals a backslash. Writing a second key after each value proves the value
// took exactly one line.
TEST_F(ProfileFileTest, EveryValueReadsBackAsWritten) {
    const std::string values[] = {
        "",
        "plain",
        "C:\\plain\\path",
        "\"starts with a quote",
        "ends with a quote\"",
        "  blanks at both ends \t",
        "第一行\r\n第二行 \\ \"引号\"  "_gbk,
        "only LF\nand a lone CR\r",
        "\\",
        "\"\"",
        "'single quoted'",
        "''",
        "\"\"own-form look-alike\"\"",
        "C:\\new",
        "\xB0\x5C\xB0\x22-like GBK with backslash trail",  // B0 5C: second byte is "\"
    };
    // One object serves every value, so each write replaces the k left by the iteration before
    // rather than starting from no file.
    ProfileFile profile(file());
    for (const auto& value : values) {
        ASSERT_TRUE(profile.write("s", "k", value));
        ASSERT_TRUE(profile.write("s", "after", "x"));
        EXPECT_EQ(profile.read("s", "k"), value);
        EXPECT_EQ(profile.read("s", "after"), "x") << "a value must stay on its own line";
    }
}

// Unlike a read, which stops at the first [s], a removal takes the key out of every section
// matching s regardless of case: K=again under [S] goes as well, while k under [t] stays.
TEST_F(ProfileFileTest, RemoveDropsTheKeyLineAndKeepsTheRest) {
    put(file(), "[s]\r\nk=secret\r\n; c\r\nm=1\r\n[t]\r\nk=other\r\n[S]\r\nK=again\r\n");
    EXPECT_TRUE(ProfileFile(file()).remove("s", "k"));
    EXPECT_EQ(get(file()), "[s]\r\n; c\r\nm=1\r\n[t]\r\nk=other\r\n[S]\r\n");

    const std::string untouched = get(file());
    // Removing an absent key still reports success and leaves the bytes exactly as they were.
    EXPECT_TRUE(ProfileFile(file()).remove("s", "absent"));
    EXPECT_EQ(get(file()), untouched);

    // A missing file also counts as a successful removal.
    EXPECT_TRUE(ProfileFile(dir / "none.ini").remove("s", "k"));
    EXPECT_FALSE(fs::exists(dir / "none.ini")) << "removing from no file creates none";
}

// A file the write creates gets owner read and write only. After group read is added by hand, the
// next rewrite must end with that same mode.
TEST_F(ProfileFileTest, NewFileIsOwnerOnlyAndAnExistingFileKeepsItsMode) {
    if (!test::systemIsPosix()) GTEST_SKIP() << "Windows files have no mode bits";
    ASSERT_TRUE(ProfileFile(file()).write("s", "k", "v"));
    EXPECT_EQ(fs::status(file()).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);

    fs::permissions(file(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_TRUE(ProfileFile(file()).write("s", "k", "w"));
    EXPECT_EQ(fs::status(file()).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

// A write that cannot finish leaves the old file as it was and no temp file behind.
TEST_F(ProfileFileTest, FailedWriteLeavesTheOldFileAlone) {
    // The content every case starts from, and what must still be on disk after the failed write.
    const std::string old = "[s]\r\nk=old\r\n";
    struct FailureCase {
        const char* name;
        std::function<fs::path()> arrange;  // the profile path; skipped when it gives nothing
    };
    const FailureCase cases[] = {
        {"folder without write access",
         [&]() -> fs::path {
             put(file(), old);
             // The owner may list the folder but not create entries in it, so no temp file can be
             // made next to config.ini.
             fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
             // Root writes anyway: this case then proves nothing and the others stand in.
             if (::access(dir.string().c_str(), W_OK) == 0) return {};
             return file();
         }},
        {"full disk (file size limit)",
         [&]() -> fs::path {
             // The file is ordinary; this case fails because of the size limit applied around the
             // write further down.
             put(file(), old);
             return file();
         }},
        {"config.ini is a folder",
         [&]() -> fs::path {
             fs::create_directory(file());
             // A real file inside the folder lets the checks after the write prove that the
             // folder's content survived.
             put(file() / "inside", old);
             return file();
         }},
        {"config.ini cannot be read (a link to itself)",
         [&]() -> fs::path {
             std::error_code unsupported;  // Windows needs a privilege for links
             // A link named config.ini that points at config.ini: resolving it loops, so opening
             // it fails, and the link itself must outlive the write.
             fs::create_symlink("config.ini", file(), unsupported);
             return unsupported ? fs::path() : file();
         }},
        {"parent is a regular file",
         [&]() -> fs::path {
             put(dir / "plain", old);
             // The path runs through a regular file, so nothing can be created in its "folder".
             return dir / "plain" / "config.ini";
         }},
    };
    for (const auto& c : cases) {
        // Permissions come back before remove_all, because an earlier case may have left dir
        // read-only and the removal would then fail.
        fs::permissions(dir, fs::perms::owner_all);
        fs::remove_all(dir);
        fs::create_directories(dir);
        const fs::path path = c.arrange();
        // An empty path marks a case this system cannot set up.
        if (path.empty()) continue;
        // Taken before the write, so any leftover temp file shows up as a difference afterwards.
        const auto before = entries();

        WriteResult written;
        if (std::string_view(c.name).starts_with("full disk")) {
            // Files may not grow past 16 bytes: the write of the new text runs out of room.
            const bool limited = test::runWithFileSizeLimit(16, [&] {
                written = ProfileFile(path).write("s", "k", "a value longer than the limit");
            });
            // Skipped when the system cannot impose the size limit.
            if (!limited) continue;
        } else {
            written = ProfileFile(path).write("s", "k", "new");
        }

        fs::permissions(dir, fs::perms::owner_all);
        EXPECT_FALSE(written) << c.name;
        EXPECT_EQ(entries(), before) << c.name;
        std::error_code error;
        // Each check depends on what now stands at the path. The error_code overloads keep the
        // looping link from throwing.
        if (fs::is_regular_file(file(), error)) {
            EXPECT_EQ(get(file()), old) << c.name;
        }
        if (fs::is_directory(file(), error)) {
            EXPECT_EQ(get(file() / "inside"), old) << c.name;
        }
        if (fs::is_symlink(file(), error)) {
            // read_symlink reads the link itself rather than its target, so it still works despite
            // the loop.
            EXPECT_EQ(fs::read_symlink(file()), "config.ini");
        }
        if (fs::is_regular_file(dir / "plain")) {
            EXPECT_EQ(get(dir / "plain"), old) << c.name;
        }
    }
}

// A UTF-16 text with its byte order mark, as Notepad saves "Unicode" files.
std::string utf16(std::u16string_view text, bool littleEndian) {
    // The byte order mark comes first, FF FE for little-endian and FE FF for big-endian. Each code
    // unit is then split into its two bytes in that order, so 'A' (0x0041) becomes 41 00 in
    // little-endian. Characters outside the BMP already arrive as two surrogate units and need no
    // special case.
    std::string out = littleEndian ? "\xFF\xFE" : "\xFE\xFF";
    for (const char16_t unit : text) {
        const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
        out += littleEndian ? low : high;
        out += littleEndian ? high : low;
    }
    return out;
}

// The UTF-8 byte order mark.
const std::string kUtf8Mark = "\xEF\xBB\xBF";

// A file that starts with a UTF-8 or UTF-16 mark is decoded from that encoding and hands back GBK;
// a file with no mark is taken as GBK byte for byte. A lone CR, an LF and a CRLF each end a line,
// while LF followed by CR counts as two line ends.
TEST_F(ProfileFileTest, ReadsFilesOtherEditorsSaved) {
    const std::string section = "相关设置"_gbk, key = "帐号"_gbk, value = "张三"_gbk;
    const ReadCase cases[] = {
        {"UTF-8 with its mark", kUtf8Mark + "[相关设置]\r\n帐号=张三\r\n", section, key, value},
        {"UTF-8 mark before a first key line", kUtf8Mark + "[s]\nk=1\n", "s", "k", "1"},
        {"UTF-16 little-endian", utf16(u"[相关设置]\r\n帐号=张三\r\n", true), section, key, value},
        {"UTF-16 big-endian", utf16(u"[相关设置]\n帐号=张三\n", false), section, key, value},
        {"UTF-16 with CR alone", utf16(u"[s]\rj=1\rk=2\r", true), "s", "k", "2"},
        {"without a mark the bytes are GBK, even UTF-8 ones", "[s]\nk=\xE5\xBC\xA0\n", "s", "k",
         "\xE5\xBC\xA0"},
        {"CR alone ends a line", "[s]\rj=1\rk=2\rm=3", "s", "k", "2"},
        {"a lone CR at the very end", "[s]\r\nk=v \r", "s", "k", "v"},
        {"line ends of every kind", "[s]\nj=1\r\nk=2\rm=3", "s", "m", "3"},
        {"LF CR is two line ends", "[s]\n\rk=2\n", "s", "k", "2"},
    };
    for (const auto& c : cases) {
        put(file(), *c.content);
        EXPECT_EQ(ProfileFile(file()).read(c.section, c.key), c.expected) << c.name;
        // A read never rewrites the file, even when the file is not GBK.
        EXPECT_EQ(get(file()), *c.content) << c.name << ": a read changes nothing";
    }
}

// Writing one key keeps the file's encoding and every other line byte for byte, also lines
// that do not convert (an emoji outside GBK, a byte that is no UTF-8 at all).
TEST_F(ProfileFileTest, WriteKeepsTheFileEncodingAndEveryOtherLine) {
    const std::string section = "相关设置"_gbk, account = "帐号"_gbk, start = "留言开始数"_gbk;
    struct Case {
        const char* name;
        std::string before;
        std::string key, value, after;
    };
    // The UTF-8 row holds an emoji with no GBK form and a stray FF byte, and both must come back
    // byte for byte, so a write cannot pass the whole file through GBK. A new line takes the
    // file's line end: CR alone in a CR file. When a lone CR closes the last line of a CRLF file,
    // the new line still ends in CRLF.
    const Case cases[] = {
        {"UTF-8: a value replaced", kUtf8Mark + "[相关设置]\r\n帐号=张三\r\n备注=😀 \xFF\r\n",
         account, "李四"_gbk, kUtf8Mark + "[相关设置]\r\n帐号=李四\r\n备注=😀 \xFF\r\n"},
        {"UTF-8: a key added, no second section", kUtf8Mark + "[相关设置]\n帐号=张三\n", start, "7",
         kUtf8Mark + "[相关设置]\n帐号=张三\n留言开始数=7\n"},
        {"UTF-16 LE: a key added", utf16(u"[相关设置]\r\n帐号=张三\r\n", true), start, "7",
         utf16(u"[相关设置]\r\n帐号=张三\r\n留言开始数=7\r\n", true)},
        {"UTF-16 BE: a value replaced", utf16(u"[相关设置]\r\n帐号=张三\r\n;😀\r\n", false), account,
         "李四"_gbk, utf16(u"[相关设置]\r\n帐号=李四\r\n;😀\r\n", false)},
        {"CR alone: new lines end in CR", "[相关设置]\r帐号=x\r"_gbk, start, "7",
         "[相关设置]\r帐号=x\r留言开始数=7\r"_gbk},
        {"a lone CR ends the last line", "[相关设置]\r\n帐号=v \r"_gbk, start, "7",
         "[相关设置]\r\n帐号=v \r留言开始数=7\r\n"_gbk},
        {"a lone CR at the end of another section", "[其他]\r\nk=v \r"_gbk, start, "7",
         "[其他]\r\nk=v \r[相关设置]\r\n留言开始数=7\r\n"_gbk},
        // A file cut off inside a code unit: its last byte reads as U+FFFD and is stored as
        // one, so the lines added after it stay on whole units.
        {"UTF-16 BE cut off inside a unit: a key added",
         utf16(u"[相关设置]\r\n帐号=张三", false) + "\xCF", start, "7",
         utf16(u"[相关设置]\r\n帐号=张三\uFFFD\r\n留言开始数=7\r\n", false)},
        {"UTF-16 LE cut off inside a unit: a section added", utf16(u";x", true) + "\xCF", start,
         "7", utf16(u";x\uFFFD\r\n[相关设置]\r\n留言开始数=7\r\n", true)},
        {"UTF-16 BE that is a mark and one byte", "\xFE\xFF\xCF", start, "7",
         utf16(u"\uFFFD\r\n[相关设置]\r\n留言开始数=7\r\n", false)},
    };
    for (const auto& c : cases) {
        put(file(), c.before);
        ASSERT_TRUE(ProfileFile(file()).write(section, c.key, c.value)) << c.name;
        EXPECT_EQ(get(file()), c.after) << c.name;
        // The written value must also read back through the file's encoding.
        EXPECT_EQ(ProfileFile(file()).read(section, c.key), c.value) << c.name;
    }
    // A removal in a UTF-8 file keeps the mark and the LF line ends too.
    put(file(), kUtf8Mark + "[相关设置]\n帐号=张三\n密码=x\n");
    ASSERT_TRUE(ProfileFile(file()).remove(section, "密码"_gbk));
    EXPECT_EQ(get(file()), kUtf8Mark + "[相关设置]\n帐号=张三\n") << "a removal keeps it too";
}

// Temporary files of writes that were killed halfway hold the message text; the next write
// clears them, and only them: not a write still running, not a read, not files of others.
TEST_F(ProfileFileTest, AWriteClearsWhatInterruptedWritesLeftBehind) {
    put(file(), "[s]\r\nk=1\r\n");
    // A stale name is .config.ini. followed by six letters or digits. The kept names are near
    // misses: a three- or seven-character suffix, no leading dot, another profile's prefix. live00
    // also fits the pattern but is held by HeldLikeARunningWrite for the whole test and must
    // survive.
    const std::vector<std::string> stale = {".config.ini.a1B2c3", ".config.ini.zzzzzz"};
    const std::vector<std::string> kept = {
        ".config.ini.bak",   ".config.ini.1234567", "config.ini.abcdef",
        ".other.ini.abcdef", ".config.ini.live00",  "config.ini",
    };
    for (const auto& name : stale) put(dir / name, "half of a message");
    for (const auto& name : kept) {
        if (name != "config.ini") put(dir / name, "someone else's");
    }
    const test::HeldLikeARunningWrite running(dir / ".config.ini.live00");

    EXPECT_EQ(ProfileFile(file()).read("s", "k"), "1");
    for (const auto& name : stale) EXPECT_TRUE(fs::exists(dir / name)) << "a read deletes nothing";

    ASSERT_TRUE(ProfileFile(file()).write("s", "k", "2"));
    auto expected = kept;
    std::sort(expected.begin(), expected.end());
    // Exactly the kept names remain: both stale files are gone and nothing new was added.
    EXPECT_EQ(entries(), expected);
    EXPECT_EQ(get(dir / ".config.ini.live00"), "someone else's");

    // One stale file is put back to show that a removal clears them as well.
    put(dir / stale.front(), "half of a message");
    ASSERT_TRUE(ProfileFile(file()).remove("s", "k"));
    EXPECT_EQ(entries(), expected) << "a removal clears them too";
}

// Turns FileError into text, so the outcomes of several calls can be joined into one string and
// checked in one EXPECT. "?" is returned only for a value outside the listed enumerators.
const char* errorName(FileError error) {
    switch (error) {
        case FileError::None:
            return "None";
        case FileError::NoPermission:
            return "NoPermission";
        case FileError::ReadOnlyDisk:
            return "ReadOnlyDisk";
        case FileError::DiskFull:
            return "DiskFull";
        case FileError::NoFolder:
            return "NoFolder";
        case FileError::NotAFile:
            return "NotAFile";
        case FileError::Unreadable:
            return "Unreadable";
        case FileError::Other:
            return "Other";
    }
    return "?";
}

// A read-only folder: the write and the removal say why they failed, and the file stays.
TEST_F(ProfileFileTest, AReadOnlyFolderIsReportedAsSuch) {
    const std::string old = "[s]\r\nk=old\r\n";
    put(file(), old);
    put(dir / ".config.ini.abcdef", "stale");
    // Runs while dir cannot be written, and returns the write's error, the removal's error and
    // what a read still finds, joined by spaces.
    const auto outcome = test::runWithoutWriteAccess(dir, [&] {
        ProfileFile profile(file());
        return std::string(errorName(profile.write("s", "k", "new").error)) + " " +
               errorName(profile.remove("s", "k").error) + " " + profile.read("s", "k");
    });
    // An empty outcome means the helper could not take write access away.
    if (!outcome) GTEST_SKIP() << "this system cannot make a folder read-only for the test";
    // Both changes fail as NoPermission while the read still sees old, and the stale temp file
    // stays because nothing in the folder can change.
    EXPECT_EQ(*outcome, "NoPermission NoPermission old");
    EXPECT_EQ(get(file()), old);
    EXPECT_EQ(entries(), (std::vector<std::string>{".config.ini.abcdef", "config.ini"}));

    put(file(), "[s]\r\nk=v\r\n");
    // A missing parent folder gives NoFolder; a folder standing at the profile's own path gives
    // NotAFile.
    EXPECT_EQ(errorName(ProfileFile(dir / "missing" / "config.ini").write("s", "k", "v").error),
              std::string("NoFolder"));
    fs::create_directory(dir / "folder.ini");
    EXPECT_EQ(errorName(ProfileFile(dir / "folder.ini").write("s", "k", "v").error),
              std::string("NotAFile"));
}

}  // namespace
}  // namespace tavimo
