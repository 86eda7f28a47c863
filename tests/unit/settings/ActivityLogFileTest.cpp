// The activity log on disk: local-time stamps, one line per event, UTF-8 appended to what other
// runs wrote, rotation by size, owner-only, the XDG state folder, and a folder it cannot write.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <ctime>

#include "settings/ActivityLogFile.h"
#include "support/TempFolder.h"

namespace tavimo::test {
namespace {

using namespace std::chrono;

// 2024-05-01 00:30:00 UTC.
const system_clock::time_point kMorning = system_clock::from_time_t(1714523400);

ActivityLogOptions at(system_clock::time_point when, std::uintmax_t maxBytes = 1 << 20,
                      std::FILE* echo = nullptr) {
    ActivityLogOptions options;
    options.clock = [when] { return when; };
    options.maxBytes = maxBytes;
    options.echo = echo;
    return options;
}

class LocalZone : public ::testing::Test {
protected:
    // A zone without daylight saving and without tzdata: China's, eight hours east of UTC.
    void SetUp() override { setZone("CST-8"); }
    void TearDown() override { setZone(nullptr); }
    static void setZone(const char* zone) {
        if (zone) {
            ::setenv("TZ", zone, 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
    }
    TempFolder folder{"tavimo-log"};
    std::filesystem::path file = folder.path() / "Tavimo" / "activity.log";
};

using ActivityLogFileTest = LocalZone;

TEST_F(ActivityLogFileTest, AppendsStampedUtf8LinesAfterWhatIsThere) {
    std::filesystem::create_directories(file.parent_path());
    writeFile(file, "2024-04-30 08:30:00  an earlier run\n");
    ActivityLogFile log(file, at(kMorning));

    log.line("状态：登录成功");
    log.line("a status\nwith a line break\r\tand a tab");

    EXPECT_EQ(readFile(file),
              "2024-04-30 08:30:00  an earlier run\n"
              "2024-05-01 08:30:00  状态：登录成功\n"
              "2024-05-01 08:30:00  a status with a line break  and a tab\n");
}

TEST_F(ActivityLogFileTest, TheFolderAndTheFileAreTheOwnersOnly) {
    ActivityLogFile log(file);
    log.line("x");
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(file.parent_path().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST_F(ActivityLogFileTest, AFullLogMovesAsideAndTheOneBeforeItGoes) {
    const std::string event(78, 'e');  // 100 bytes with stamp, blanks and line end
    ActivityLogFile log(file, at(kMorning, 250));
    std::filesystem::path older = file;
    older += ".1";

    for (int i = 0; i < 2; ++i) log.line(event);
    EXPECT_FALSE(std::filesystem::exists(older)) << "200 bytes fit";
    log.line(event);  // 300 would not
    EXPECT_EQ(std::filesystem::file_size(older), 200u);
    EXPECT_EQ(std::filesystem::file_size(file), 100u);

    for (int i = 0; i < 4; ++i) log.line(event);
    EXPECT_EQ(std::filesystem::file_size(older), 200u) << "only the last full log is kept";
    EXPECT_EQ(std::filesystem::file_size(file), 100u);
}

TEST_F(ActivityLogFileTest, EchoesEachLineToASecondStream) {
    std::FILE* echo = std::tmpfile();
    ASSERT_NE(echo, nullptr);
    ActivityLogFile log(file, at(kMorning, 1 << 20, echo));
    log.line("留言给 101：留言成功");
    std::rewind(echo);
    char buffer[128] = {};
    ASSERT_NE(std::fgets(buffer, sizeof buffer, echo), nullptr);
    EXPECT_STREQ(buffer, "2024-05-01 08:30:00  留言给 101：留言成功\n");
    std::fclose(echo);
}

TEST_F(ActivityLogFileTest, AnUnwritableLogIsSaidOnceOnStderrAndTheRunGoesOn) {
    writeFile(folder.path() / "a-file", "");  // a file where the folder should be
    ActivityLogFile log(folder.path() / "a-file" / "activity.log");
    ::testing::internal::CaptureStderr();
    log.line("one");
    log.line("two");
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_THAT(said, ::testing::HasSubstr("cannot write the activity log"));
    EXPECT_EQ(said.find("cannot write", said.find("cannot write") + 1), std::string::npos)
        << "said once";
}

TEST(ActivityLogPath, FollowsXdgStateHomeElseHome) {
    const char* savedState = std::getenv("XDG_STATE_HOME");
    const std::string keepState = savedState ? savedState : "";
    const char* savedHome = std::getenv("HOME");
    const std::string keepHome = savedHome ? savedHome : "";

    ::setenv("XDG_STATE_HOME", "/state", 1);
    EXPECT_EQ(ActivityLogFile::defaultPath(), "/state/Tavimo/activity.log");
    ::setenv("XDG_STATE_HOME", "relative/is/ignored", 1);
    ::setenv("HOME", "/home/someone", 1);
    EXPECT_EQ(ActivityLogFile::defaultPath(), "/home/someone/.local/state/Tavimo/activity.log");

    if (savedState)
        ::setenv("XDG_STATE_HOME", keepState.c_str(), 1);
    else
        ::unsetenv("XDG_STATE_HOME");
    if (savedHome) ::setenv("HOME", keepHome.c_str(), 1);
}

}  // namespace
}  // namespace tavimo::test
