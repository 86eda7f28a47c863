// What a start reads before the window exists: --auto, off screen without a display, and the
// test-only delay scale, which a site off this machine never gets.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "app/StartOptions.h"

namespace tavimo {
namespace {

// Sets an environment variable for one case and puts the old value back.
class Env {
public:
    Env(const char* name, const char* value) : m_name(name) {
        if (const char* old = std::getenv(name)) m_old = old;
        if (value) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~Env() {
        if (m_old) {
            ::setenv(m_name, m_old->c_str(), 1);
        } else {
            ::unsetenv(m_name);
        }
    }

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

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
    const StartOptions none = parseStartOptions(1, both);
    EXPECT_FALSE(none.demo || none.preferences || none.help || none.unattended);
    const StartOptions read = parseStartOptions(3, both);
    EXPECT_TRUE(read.demo && read.preferences);
    EXPECT_FALSE(read.help || read.unattended);
    EXPECT_TRUE(parseStartOptions(2, asking).help);
    // Qt has taken its own options by the time these are looked at.
    const QStringList left = {QStringLiteral("tavimo"), QStringLiteral("--demo"),
                              QStringLiteral("--auto"), QStringLiteral("--dmeo"),
                              QStringLiteral("x")};
    EXPECT_EQ(unknownOptions(left), (QStringList{QStringLiteral("--dmeo"), QStringLiteral("x")}));
}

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
        EXPECT_EQ(now ? std::string(now) : "", c.expected ? std::string(c.expected) : "");
    }
}

TEST(StartOptions, TheDelayScaleIsForASiteOnThisMachineOnly) {
    SiteProfile local;  // the demo site's defaults: 127.0.0.1 and localhost
    SiteProfile remote = local;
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
