// A signal (a systemd stop, a log-out, Ctrl+C) ends the program as a closed window does, and
// signs out first once a login was made, since no one is left to click 注销.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "shell/SignalEnd.h"
#include "support/Harness.h"
#include "support/Pages.h"
#include "text/Gbk.h"

namespace tavimo::test {
namespace {

using ::testing::ElementsAre;

const std::string kPosted = "<script>alert('留言成功了');</script>"_gbk;

// A site with three friends (101, 102, 103) that accepts every post.
struct SignalledRun {
    Harness h;
    SignalledRun() {
        h.site.clock = [this] { return h.window.now(); };
        h.site.respond = [](const SentRequest& r) -> std::optional<std::string> {
            if (r.url.find("myfriend.html?page=1") != std::string::npos)
                return friendPage({{"f1", 101}, {"f2", 102}, {"f3", 103}}, false);
            if (r.url.find("writeMsgJs") != std::string::npos) return kPosted;
            return std::string("ok");
        };
    }
    std::vector<std::string> traceAfter(std::size_t from) const {
        return {h.window.trace().begin() + static_cast<long>(from), h.window.trace().end()};
    }
};

TEST(SignalEnd, ClosesTheWindowAndSignsOutOnlyAfterALogin) {
    for (const bool loggedIn : {false, true}) {
        SCOPED_TRACE(loggedIn ? "after a login" : "before a login");
        SignalledRun run;
        if (loggedIn) run.h.login();
        const std::size_t before = run.h.window.trace().size();
        endOnSignal(run.h.program->context());
        EXPECT_TRUE(run.h.window.isClosed());
        if (loggedIn)
            EXPECT_THAT(run.traceAfter(before),
                        ElementsAre("navigate http://127.0.0.1:18085/quit.aspx", "close"));
        else
            EXPECT_THAT(run.traceAfter(before), ElementsAre("close"));
    }
}

// The wait after an accepted post is where a stop or a shut-down most often comes: the post
// is counted in the saved start position, so the next run does not post to that friend again.
TEST(SignalEnd, DuringTheWaitAfterAPostKeepsThePostInTheStartPosition) {
    SignalledRun run;
    run.h.login();
    run.h.window.tick();
    run.h.window.type(Unit::编辑框_留言内容, "早上好");
    run.h.window.type(Unit::编辑框_好友开始数, "0");
    const long long firstPostAt = run.h.window.now() + 40000;
    run.h.window.at(firstPostAt + 1000, [&] { endOnSignal(run.h.program->context()); });
    run.h.window.click(Unit::按钮_开始留言);

    EXPECT_TRUE(run.h.window.isClosed());
    EXPECT_EQ(run.h.site.sentTo("writeMsgJs").size(), 1u);
    EXPECT_EQ(run.h.saved("留言开始数"), "1");
    EXPECT_THAT(run.h.window.linesStartingWith("navigate http://127.0.0.1:18085/"),
                ElementsAre("navigate http://127.0.0.1:18085/quit.aspx"));
    EXPECT_EQ(run.h.window.trace().back(), "close");
}

TEST(SignalEnd, AfterTheWindowHasClosedDoesNothing) {
    SignalledRun run;
    run.h.login();
    run.h.window.click(Unit::按钮_登陆);  // 注销: signs out and closes
    const std::size_t before = run.h.window.trace().size();
    EXPECT_NO_THROW(endOnSignal(run.h.program->context()));
    EXPECT_TRUE(run.traceAfter(before).empty());
}

}  // namespace
}  // namespace tavimo::test
