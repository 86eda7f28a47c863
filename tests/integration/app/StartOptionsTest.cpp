// What a start reads before the window exists: --auto, --help and --version, off screen without
// a display, and the test-only delay scale, which a site off this machine never gets.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/StartOptions.h"

namespace tavimo {
namespace {

// Sets an environment variable for one case and puts the old value back.
class Env {
public:
    // The old value is read before anything is changed. A null value unsets the variable instead
    // of setting it, so a case can stand for "not set at all".
    Env(const char* name, const char* value) : m_name(name) {
        if (const char* old = std::getenv(name)) m_old = old;
        if (value) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    // Puts back the saved value, or unsets the variable if it had none. That way a variable a case
    // created does not leak into the next case. Several Env objects in one statement are undone in
    // reverse order at the end of each loop pass.
    ~Env() {
        if (m_old) {
            ::setenv(m_name, m_old->c_str(), 1);
        } else {
            ::unsetenv(m_name);
        }
    }

private:
    // Keeps the caller's pointer, not a copy, so the name must outlive the object; every caller
    // here passes a literal.
    const char* m_name;
    // Empty means the variable was unset before, which is not the same as set to an empty value.
    std::optional<std::string> m_old;
};

// Checks that --auto is found behind other options, not just right after the program name, and
// that leaving it out gives false.
TEST(StartOptions, AutoIsFoundAmongOtherArguments) {
    char program[] = "tavimo", platform[] = "-platform", offscreen[] = "offscreen",
         autoFlag[] = "--auto";
    char* withAuto[] = {program, platform, offscreen, autoFlag};
    char* without[] = {program, platform, offscreen};
    EXPECT_TRUE(parseStartOptions(4, withAuto).unattended);
    EXPECT_FALSE(parseStartOptions(3, without).unattended);
}

TEST(StartOptions, DemoPreferencesAndHelpAndWhatIsNoneOfOurs) {
    char program[] = "tavimo", demo[] = "--demo", preferences[] = "--preferences", help[] = "-h";
    char* both[] = {program, preferences, demo};
    char* asking[] = {program, help};
    // An argc of 1 hides every entry after the program name, so all flags stay false even though
    // the array holds --preferences and --demo.
    const StartOptions none = parseStartOptions(1, both);
    EXPECT_FALSE(none.demo || none.preferences || none.help || none.unattended);
    const StartOptions read = parseStartOptions(3, both);
    EXPECT_TRUE(read.demo && read.preferences);
    EXPECT_FALSE(read.help || read.unattended);
    // The short -h sets help as --help does.
    EXPECT_TRUE(parseStartOptions(2, asking).help);
    // Qt has taken its own options by the time these are looked at.
    const QStringList left = {QStringLiteral("tavimo"), QStringLiteral("--demo"),
                              QStringLiteral("--auto"), QStringLiteral("--version"),
                              QStringLiteral("--dmeo"), QStringLiteral("x")};
    // The first entry is skipped as the program name. Of the rest, only the misspelt "--dmeo" and
    // the bare "x" are unknown, and they come back in their original order.
    EXPECT_EQ(unknownOptions(left), (QStringList{QStringLiteral("--dmeo"), QStringLiteral("x")}));
}

// The version the build wrote beside the program, which an installed copy compares with the
// maker's: --version must tell the same.
std::string versionOfTheBuild() {
    // Opened in binary mode, so a CRLF file keeps its '\r', which is stripped by hand below.
    std::ifstream ini(TAVIMO_VERSION_INI, std::ios::binary);
    std::string line;
    while (std::getline(ini, line)) {
        // rfind at position 0 only tests for a prefix: it gives 0 only when the line starts with
        // "version=".
        if (line.rfind("version=", 0) != 0) continue;
        // 8 is the length of "version=", so "version=1.2\r" becomes "1.2\r" here and "1.2" after
        // the next line.
        line.erase(0, 8);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        return line;
    }
    // Reached when the file is missing or has no version line; the test then stops on the assert
    // below.
    return {};
}

TEST(StartOptions, HelpAndVersionAreAnsweredWithoutARun) {
    const std::string version = versionOfTheBuild();
    ASSERT_FALSE(version.empty()) << TAVIMO_VERSION_INI;
    enum class Answer { None, Usage, Version };
    struct Case {
        std::vector<std::string> arguments;
        Answer expected;
    } const cases[] = {
        {{}, Answer::None},
        {{"--auto"}, Answer::None},
        {{"--demo", "--preferences"}, Answer::None},
        {{"--versions"}, Answer::None},
        {{"--version"}, Answer::Version},
        {{"--auto", "--version"}, Answer::Version},
        {{"--help"}, Answer::Usage},
        {{"-h"}, Answer::Usage},
        {{"--version", "-h"}, Answer::Usage},
    };
    for (const Case& c : cases) {
        std::vector<std::string> texts = {"tavimo"};
        texts.insert(texts.end(), c.arguments.begin(), c.arguments.end());
        std::vector<char*> argv;
        std::string shown;
        for (std::string& text : texts) {
            // The pointers point into the strings in texts. They stay valid because texts is
            // filled completely before this loop and is never resized afterwards.
            argv.push_back(text.data());
            shown += text + " ";
        }
        SCOPED_TRACE(shown);
        const std::string answer =
            startOptionsAnswer(parseStartOptions(static_cast<int>(argv.size()), argv.data()))
                .toStdString();
        // "--versions" counts as nothing, so only the exact option matches. With both --version
        // and -h, usage wins whatever the order.
        switch (c.expected) {
            case Answer::None:
                EXPECT_EQ(answer, "");
                break;
            case Answer::Version:
                EXPECT_EQ(answer, "tavimo " + version + "\n");
                break;
            case Answer::Usage:
                EXPECT_EQ(answer.rfind("Usage: tavimo ", 0), 0u) << answer;
                // "-h," has a comma because a bare "-h" would already be found inside "--help".
                // The comma makes the check pass only if the short form itself is listed.
                for (const char* option :
                     {"--demo", "--preferences", "--auto", "--help", "-h,", "--version"})
                    EXPECT_NE(answer.find(option), std::string::npos) << option;
                break;
        }
    }
}

// With neither DISPLAY nor WAYLAND_DISPLAY set and no platform chosen, the platform becomes
// offscreen. Either display leaves it unset, and a platform already chosen, such as xcb, is kept.
TEST(StartOptions, OffScreenOnlyWhenNoDisplayIsThere) {
    struct Case {
        const char *display, *wayland, *platform, *expected;
    } const cases[] = {{nullptr, nullptr, nullptr, "offscreen"},
                       {":0", nullptr, nullptr, nullptr},
                       {nullptr, "wayland-0", nullptr, nullptr},
                       {nullptr, nullptr, "xcb", "xcb"}};
    for (const Case& c : cases) {
        Env display("DISPLAY", c.display), wayland("WAYLAND_DISPLAY", c.wayland),
            platform("QT_QPA_PLATFORM", c.platform);
        drawOffscreenWithoutDisplay();
        const char* now = std::getenv("QT_QPA_PLATFORM");
        // Unset and empty are compared as the same value here.
        EXPECT_EQ(now ? std::string(now) : "", c.expected ? std::string(c.expected) : "");
    }
}

// The scale is taken only for the local site and only for a value like 0.01. Unset, zero,
// negative, 2, trailing text ("0.5x"), an empty value and any remote site all give 1.0.
TEST(StartOptions, TheDelayScaleIsForASiteOnThisMachineOnly) {
    SiteProfile local;  // the demo site's defaults: 127.0.0.1 and localhost
    SiteProfile remote = local;
    // Only the blog address changes. One address off this machine is enough for the scale to be
    // refused.
    remote.blog = {Scheme::Https, "blog.example.com", 0};
    struct Case {
        const char* value;
        const SiteProfile& site;
        double expected;
    } const cases[] = {{nullptr, local, 1.0}, {"0.01", local, 0.01}, {"0.01", remote, 1.0},
                       {"0", local, 1.0},     {"-1", local, 1.0},    {"2", local, 1.0},
                       {"0.5x", local, 1.0},  {"", local, 1.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "(unset)");
        Env scale("TAVIMO_TIME_SCALE", c.value);
        EXPECT_DOUBLE_EQ(testTimeScale(c.site), c.expected);
    }
}

}  // namespace
}  // namespace tavimo
