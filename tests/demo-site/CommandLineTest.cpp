// The executable's flags.
#include <gtest/gtest.h>

#include <vector>

#include "demo-site/CommandLine.h"

namespace tavimo::demo {
namespace {

// Wraps parseCommandLine so each test can pass its flags as a braced list.
CommandLine parse(std::vector<std::string_view> args) { return parseCommandLine(args); }

// An empty argument list gives no error and no help request. It also gives ports 18080 to 18087,
// in the order status, sign-in, space, blog, community, sign-out, avatar, maker.
TEST(CommandLine, WithoutFlagsTheProgramsDefaultsHold) {
    const CommandLine line = parse({});
    EXPECT_TRUE(line.error.empty());
    EXPECT_FALSE(line.help);
    const Ports p = line.options.ports;
    EXPECT_EQ((std::vector<int>{p.status, p.signIn, p.space, p.blog, p.community, p.signOut,
                                p.avatar, p.maker}),
              (std::vector<int>{18080, 18081, 18082, 18083, 18084, 18085, 18086, 18087}));
    EXPECT_EQ(line.options.account, "demo");
    EXPECT_EQ(line.options.password, "demo123");
    EXPECT_EQ(line.options.versionText, "1.292");
    EXPECT_EQ(line.options.dailyLimit, 100);
}

TEST(CommandLine, EachFlagSetsItsOwnValue) {
    // Port 0 for maker is accepted, so zero lies in the allowed range; a value with a space or
    // non-ASCII bytes passes through unchanged.
    const CommandLine line =
        parse({"--port-status", "1",   "--port-signin",    "2",   "--port-space",   "3",
               "--port-blog",   "4",   "--port-community", "5",   "--port-signout", "6",
               "--port-avatar", "7",   "--port-maker",     "0",   "--account",      "小明",
               "--password",    "p w", "--version-text",   "2.0", "--daily-limit",  "5",
               "--friends",     "2",   "--task-users",     "3"});
    ASSERT_TRUE(line.error.empty()) << line.error;
    const Ports p = line.options.ports;
    EXPECT_EQ((std::vector<int>{p.status, p.signIn, p.space, p.blog, p.community, p.signOut,
                                p.avatar, p.maker}),
              (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 0}));
    EXPECT_EQ(line.options.account, "小明");
    EXPECT_EQ(line.options.password, "p w");
    EXPECT_EQ(line.options.versionText, "2.0");
    EXPECT_EQ(line.options.dailyLimit, 5);
    EXPECT_EQ(line.options.friendCount, 2);
    // -1 is the default for friendCount, yet giving -1 on the command line is an error.
    EXPECT_EQ(parse({}).options.friendCount, -1) << "all seed friends by default";
    EXPECT_FALSE(parse({"--friends", "-1"}).error.empty());
    EXPECT_EQ(line.options.taskUserCount, 3);
    EXPECT_EQ(parse({}).options.taskUserCount, -1) << "every check-in user by default";
    EXPECT_FALSE(parse({"--task-users", "x"}).error.empty());
    EXPECT_TRUE(parse({"--help"}).help);
}

// Without --login-redirect the login answer is a page; the TLS certificate and key file names are
// taken as given.
TEST(CommandLine, LoginAnswerAndTls) {
    EXPECT_EQ(parse({}).options.loginAnswer, LoginAnswer::Page);
    EXPECT_EQ(parse({"--login-redirect", "space"}).options.loginAnswer,
              LoginAnswer::RedirectToSpace);
    EXPECT_EQ(parse({"--login-redirect", "loop"}).options.loginAnswer, LoginAnswer::RedirectLoop);
    const CommandLine tls = parse({"--tls-cert", "c.pem", "--tls-key", "k.pem"});
    EXPECT_EQ(tls.options.tlsCertFile, "c.pem");
    EXPECT_EQ(tls.options.tlsKeyFile, "k.pem");
}

// Each case must fail: a port above 65535, negative or with trailing text, a flag without its
// value, an unknown flag, an unknown redirect mode, or a TLS certificate or key given alone.
TEST(CommandLine, BadFlagsAreErrors) {
    const std::vector<std::vector<std::string_view>> cases = {
        {"--port-blog", "65536"},
        {"--port-blog", "-1"},
        {"--port-blog", "80x"},
        {"--port-blog"},
        {"--daily-limit", "many"},
        {"--colour", "red"},
        {"--account"},
        {"--login-redirect", "elsewhere"},
        {"--tls-cert", "c.pem"},
        {"--tls-key", "k.pem"},
    };
    // The first argument labels a failing case in the test output.
    for (const auto& args : cases) EXPECT_FALSE(parse(args).error.empty()) << args.front();
}

}  // namespace
}  // namespace tavimo::demo
