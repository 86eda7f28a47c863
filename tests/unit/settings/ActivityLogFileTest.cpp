// The activity log on disk: local-time stamps, one line per event, UTF-8 appended to what other
// runs wrote, rotation by size, owner-only, the XDG state folder, a folder it cannot write, and
// a pipe or a link where the log should be.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>

#include "settings/ActivityLogFile.h"
#include "support/SystemSeams.h"
#include "support/TempFolder.h"

namespace tavimo::test {
namespace {

using namespace std::chrono;

// 2024-05-01 00:30:00 UTC.
const system_clock::time_point kMorning = system_clock::from_time_t(1714523400);

// Builds options whose clock always returns `when`, so every stamp in a test is the same and the
// expected text can be written out in full. The default cap of 1 << 20 (1,048,576 bytes) is far
// above anything these tests write, so the log rotates only where a test passes a small cap.
ActivityLogOptions at(system_clock::time_point when, std::uintmax_t maxBytes = 1 << 20,
                      std::FILE* echo = nullptr) {
    ActivityLogOptions options;
    options.clock = [when] { return when; };
    options.maxBytes = maxBytes;
    options.echo = echo;
    return options;
}

// Each test gets an empty temporary folder. The log path sits two levels below it, so the log has
// to make its own parent folder.
class LocalZone : public ::testing::Test {
protected:
    // A zone without daylight saving and without tzdata: China's, eight hours east of UTC.
    void SetUp() override { tzset(); }
    // The zone variable is restored before tzset runs, so the C library rereads the environment as
    // it was before the test. In the other order, the test's zone would stay in force for later
    // tests.
    void TearDown() override {
        m_zone.reset();
        tzset();
    }
    // Kept in an optional so TearDown can restore TZ before its tzset call. Member destruction
    // only comes after TearDown, which would be too late.
    std::optional<ScopedEnv> m_zone{std::in_place, "TZ", "CST-8"};
    TempFolder folder{"tavimo-log"};
    std::filesystem::path file = folder.path() / "Tavimo" / "activity.log";
};

using ActivityLogFileTest = LocalZone;

// The clock reads 00:30 UTC and the zone is eight hours east, so each new line is stamped
// 08:30:00. The earlier run's line stays byte for byte ahead of them.
TEST_F(ActivityLogFileTest, AppendsStampedUtf8LinesAfterWhatIsThere) {
    std::filesystem::create_directories(file.parent_path());
    writeFile(file, "2024-04-30 08:30:00  an earlier run\n");
    ActivityLogFile log(file, at(kMorning));

    log.line("状态：登录成功");
    // Each line feed, carriage return and tab becomes one blank, so one event can never spill into
    // a second log line. Here "\r\t" yields the two blanks before "and".
    log.line("a status\nwith a line break\r\tand a tab");

    EXPECT_EQ(readFile(file),
              "2024-04-30 08:30:00  an earlier run\n"
              "2024-05-01 08:30:00  状态：登录成功\n"
              "2024-05-01 08:30:00  a status with a line break  and a tab\n");
}

// Only the mode bits are compared: 0600 for the file and 0700 for its folder. They must come out
// that way whatever mode the folder and file would otherwise get.
TEST_F(ActivityLogFileTest, TheFolderAndTheFileAreTheOwnersOnly) {
    if (!systemIsPosix()) GTEST_SKIP() << "Windows keeps a user's files private by their folder";
    ActivityLogFile log(file);
    log.line("x");
    using std::filesystem::perms;
    EXPECT_EQ(std::filesystem::status(file).permissions() & perms::all,
              perms::owner_read | perms::owner_write);
    EXPECT_EQ(std::filesystem::status(file.parent_path()).permissions() & perms::all,
              perms::owner_all);
}

TEST_F(ActivityLogFileTest, AFullLogMovesAsideAndTheOneBeforeItGoes) {
    // Stamp (19 bytes), two blanks, 78 event bytes and the line end make 100. With a 250-byte cap,
    // two lines fit, and the third moves the 200-byte file aside first.
    const std::string event(78, 'e');  // 100 bytes with stamp, blanks and line end
    ActivityLogFile log(file, at(kMorning, 250));
    std::filesystem::path older = file;
    older += ".1";

    for (int i = 0; i < 2; ++i) log.line(event);
    EXPECT_FALSE(std::filesystem::exists(older)) << "200 bytes fit";
    log.line(event);  // 300 would not
    EXPECT_EQ(std::filesystem::file_size(older), 200u);
    EXPECT_EQ(std::filesystem::file_size(file), 100u);

    // Traced: lines four and six bring the file to 200 bytes, while lines five and seven would
    // each make 300. Each of those moves the file aside again, replacing ".1", so the sizes end as
    // before.
    for (int i = 0; i < 4; ++i) log.line(event);
    EXPECT_EQ(std::filesystem::file_size(older), 200u) << "only the last full log is kept";
    EXPECT_EQ(std::filesystem::file_size(file), 100u);
}

TEST_F(ActivityLogFileTest, EchoesEachLineToASecondStream) {
    // The anonymous temporary stream plays the part of a console. It can be rewound and read back.
    std::FILE* echo = std::tmpfile();
    ASSERT_NE(echo, nullptr);
    ActivityLogFile log(file, at(kMorning, 1 << 20, echo));
    log.line("留言给 101：留言成功");
    std::rewind(echo);
    // The expected line is about 50 bytes, since each Chinese character takes three in UTF-8, so
    // 128 bytes holds all of it with room to spare.
    char buffer[128] = {};
    ASSERT_NE(std::fgets(buffer, sizeof buffer, echo), nullptr);
    EXPECT_STREQ(buffer, "2024-05-01 08:30:00  留言给 101：留言成功\n");
    std::fclose(echo);
}

TEST_F(ActivityLogFileTest, AnUnwritableLogIsSaidOnceOnStderrAndTheRunGoesOn) {
    // A regular file as the log's parent makes creating the folder fail for any user, so every
    // write fails without relying on permission bits.
    writeFile(folder.path() / "a-file", "");  // a file where the folder should be
    ActivityLogFile log(folder.path() / "a-file" / "activity.log");
    ::testing::internal::CaptureStderr();
    log.line("one");
    log.line("two");
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_THAT(said, ::testing::HasSubstr("cannot write the activity log"));
    // The second search starts one past the first match. Getting npos there means the warning was
    // printed exactly once across both writes.
    EXPECT_EQ(said.find("cannot write", said.find("cannot write") + 1), std::string::npos)
        << "said once";
}

// Said once on stderr that `file` is left alone, and the log goes on without it.
void expectToldOnceLeftAlone(const std::string& said) {
    EXPECT_THAT(said, ::testing::HasSubstr("cannot write the activity log"));
    EXPECT_THAT(said, ::testing::HasSubstr("left alone"));
    EXPECT_EQ(said.find("cannot write", said.find("cannot write") + 1), std::string::npos)
        << "said once";
}

// A pipe without a reader would hold the start up for ever if it were opened to write.
TEST_F(ActivityLogFileTest, APipeInTheLogsPlaceHoldsNothingUpAndGetsNothing) {
    std::filesystem::create_directories(file.parent_path());
    // The test skips when the file system cannot make a named pipe.
    if (!makeNamedPipe(file)) GTEST_SKIP() << "no named pipes in this file system";
    ActivityLogFile log(file, at(kMorning));

    ::testing::internal::CaptureStderr();
    log.line("while nobody reads the pipe");
    // A reader is open while the second line is written. An empty result shows the log never
    // opened the pipe, neither blocking on it nor writing into it, even once someone reads.
    const std::string arrived = readPipeDuring(file, [&] { log.line("while someone does"); });
    const std::string said = ::testing::internal::GetCapturedStderr();

    EXPECT_EQ(arrived, "");
    expectToldOnceLeftAlone(said);
}

TEST_F(ActivityLogFileTest, ALinkInTheLogsPlaceIsNeitherWrittenThroughNorMovedAside) {
    if (!systemIsPosix()) GTEST_SKIP() << "links need a privilege on Windows";
    struct Case {
        const char* name;
        std::uintmax_t maxBytes;
        std::optional<std::string> target;  // what the linked file holds; nothing: no such file
    };
    // The 300-byte target is past the 250-byte cap. A log that measured through the link would try
    // to rotate it, so the check on ".1" matters most here.
    const Case cases[] = {
        {"a link to a small file", 1 << 20, "someone else's text\n"},
        {"a link to a file past the log's size", 250, std::string(300, 'k')},
        {"a link to no file", 1 << 20, std::nullopt},
    };
    std::filesystem::create_directories(file.parent_path());
    const std::filesystem::path elsewhere = folder.path() / "elsewhere.txt";
    std::filesystem::path older = file;
    older += ".1";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both are removed first because create_symlink fails when `file` already exists. This
        // also drops what the previous case left.
        std::filesystem::remove(elsewhere);
        std::filesystem::remove(file);
        if (c.target) writeFile(elsewhere, *c.target);
        std::filesystem::create_symlink(elsewhere, file);
        ActivityLogFile log(file, at(kMorning, c.maxBytes));

        ::testing::internal::CaptureStderr();
        log.line("one");
        log.line("two");
        expectToldOnceLeftAlone(::testing::internal::GetCapturedStderr());

        if (c.target) {
            EXPECT_EQ(readFile(elsewhere), *c.target);
        } else {
            EXPECT_FALSE(std::filesystem::exists(elsewhere)) << "no file made at the link's end";
        }
        // symlink_status looks at the link itself, so these checks also see a dangling link. A
        // ".1" left as a link to nowhere would still count as existing.
        EXPECT_TRUE(std::filesystem::is_symlink(std::filesystem::symlink_status(file)));
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(older)));
    }
}

// An absolute XDG_STATE_HOME is used as given. A relative value is ignored, and the path falls
// back to HOME plus ".local/state".
TEST(ActivityLogPath, FollowsXdgStateHomeElseHome) {
    if (!systemIsPosix()) GTEST_SKIP() << "Windows keeps logs under %LOCALAPPDATA%";
    {
        // The inner scope ends this ScopedEnv before the next one sets the same variable, so the
        // two restore in the right order.
        ScopedEnv state("XDG_STATE_HOME", "/state");
        EXPECT_EQ(ActivityLogFile::defaultPath(), "/state/Tavimo/activity.log");
    }
    ScopedEnv state("XDG_STATE_HOME", "relative/is/ignored");
    ScopedEnv home("HOME", "/home/someone");
    EXPECT_EQ(ActivityLogFile::defaultPath(), "/home/someone/.local/state/Tavimo/activity.log");
}

}  // namespace
}  // namespace tavimo::test
