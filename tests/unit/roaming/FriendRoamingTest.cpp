// The click of 按钮_开始留言: the messaging phase from the start position, the saved start
// position, the roaming phase over every friend, and the stops.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/Harness.h"
#include "support/Pages.h"
#include "text/Gbk.h"

namespace tavimo::test {
namespace {

using ::testing::ElementsAre;

// The reply to an accepted post. A post counts only when the confirmation appears in full,
// including its last character, as OnlyAcceptedPostsAdvanceTheStartPosition shows.
const std::string kPosted = "<script>alert('留言成功了');</script>";
// The daily-limit reply. It ends the messaging phase at once, and the run goes straight on to
// roaming.
const std::string kLimit = "<script>alert('一天最多留言100条，请歇一歇，明天再发');</script>";

// A logged-in program with three friends (ids 101, 102, 103), the box ticked and a message typed.
struct Scenario {
    Harness h;
    std::vector<std::string> postReplies;  // the n-th post's reply (UTF-8); past the end: posted
    // The number of friends the friend page lists, with ids from 101. The handler reads it at each
    // request, so a test may change it before logging in.
    int friends = 3;

    Scenario() {
        // The handler captures this, so it reads friends and postReplies as they stand at each
        // request, and it stays tied to the object it was built in.
        h.site.respond = [this](const SentRequest& r) -> std::optional<std::string> {
            if (r.url.find("myfriend.html?page=1") != std::string::npos) {
                std::vector<Friend> list;
                for (int i = 0; i < friends; ++i)
                    list.push_back({"f" + std::to_string(i + 1), 101 + i});
                // Only page 1 is served as a friend page, and it is built without the paging link,
                // so the harvest stops after one request.
                return friendPage(list, false);
            }
            if (r.url.find("writeMsgJs") != std::string::npos) {
                // sentTo already includes the request being answered, so subtracting one makes the
                // first post read postReplies[0].
                const std::size_t n =
                    h.site.sentTo("writeMsgJs").size() - 1;  // this one is recorded already
                // Replies are written in UTF-8 and served as GBK.
                return utf8ToGbk(n < postReplies.size() ? postReplies[n] : kPosted);
            }
            return std::string("ok");
        };
    }
    // Logs in, which also harvests the friends, then ticks the messaging box and types the message
    // and start position. The message mixes CJK, a blank and "&" so that the form encoding is
    // exercised.
    void loginAndPrepare(const std::string& start = "0") {
        h.login();
        h.window.tick();
        h.window.type(Unit::编辑框_留言内容, "你好 & 再见");
        h.window.type(Unit::编辑框_好友开始数, start);
    }
    std::vector<std::string> postedTo() const {
        std::vector<std::string> ids;
        for (const auto& r : h.site.sentTo("writeMsgJs")) {
            // The second header call is the Referer, whose text ends with the friend's id after
            // "id="; this ties each post to its friend.
            const std::string& referer = r.headerCalls.at(1).second;
            ids.push_back(referer.substr(referer.find("id=") + 3));
        }
        return ids;
    }
    std::vector<std::string> visits() const {
        // Port 18083 is the Blog host, so these lines are the blog visits of both phases.
        return h.window.linesStartingWith("navigate http://127.0.0.1:18083/");
    }
    std::vector<std::string> boxes() const { return h.window.linesStartingWith("box "); }
};

// Tests on this fixture use the inherited Scenario members directly; tests that need several fresh
// runs build their own Scenario for each case.
class Roaming : public ::testing::Test, public Scenario {};

std::vector<std::string> blogVisits(std::initializer_list<int> ids) {
    std::vector<std::string> out;
    for (int id : ids) out.push_back("navigate http://127.0.0.1:18083/" + std::to_string(id));
    return out;
}

TEST_F(Roaming, ThreeFriendsFromZeroAreVisitedAndPostedThenAllVisitedAgain) {
    loginAndPrepare("0");
    h.window.click(Unit::按钮_开始留言);

    // With start 0, each friend is posted to once while being visited, and the roaming phase then
    // visits each one again. The saved start becomes 0 plus three accepted posts, which is 3.
    EXPECT_EQ(postedTo(), (std::vector<std::string>{"101", "102", "103"}));
    EXPECT_EQ(visits(), blogVisits({101, 102, 103, 101, 102, 103}));
    EXPECT_EQ(h.saved("留言开始数"), "3");
    EXPECT_EQ(h.saved("留言内容"), "你好 & 再见");
    EXPECT_EQ(h.window.status(), "好友漫游完成！");
    EXPECT_EQ(h.window.linesStartingWith("navigate ").back(),
              "navigate http://127.0.0.1:18087/soft");
    EXPECT_EQ(boxes(),
              std::vector<std::string>{"box 好友漫游完成！你可点击-打卡随机漫游按钮-访问"});
    // After completion, 按钮_停止留言 is left enabled and the progress bar is hidden.
    EXPECT_FALSE(h.window.isDisabled(Unit::按钮_停止留言));
    EXPECT_FALSE(h.window.progressVisible());
}

TEST_F(Roaming, EachMessagingPassWaitsOnTheBlogThenPostsThenPauses) {
    loginAndPrepare("0");
    const long long start = h.window.now();
    h.window.click(Unit::按钮_开始留言);
    const auto posts = h.site.sentTo("writeMsgJs");
    ASSERT_EQ(posts.size(), 3u);
    // Times come from the harness clock. Each post lands 40 s after its visit begins, and passes
    // are 43 s apart: the 40 s wait plus a 3 s pause. For example, the third post arrives at 40000
    // + 2 x 43000 = 126000 ms.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(posts[i].atMs - start, 40000 + i * 43000) << i;
    // 3 x (40 s + 3 s) messaging, then 3 x 40 s roaming.
    EXPECT_EQ(h.window.now() - start, 3 * 43000 + 3 * 40000);
    // The ordinal counts from the first friend of the list, while the success count covers only
    // this run.
    EXPECT_THAT(h.window.linesStartingWith("status 共"),
                ElementsAre("status 共3个好友，正在留言,第1个好友。留言成功1个.",
                            "status 共3个好友，正在留言,第2个好友。留言成功2个.",
                            "status 共3个好友，正在留言,第3个好友。留言成功3个."));
    EXPECT_THAT(h.window.linesStartingWith("status 正在漫游留言"),
                ElementsAre("status 正在漫游留言http://127.0.0.1:18083/101的博客..........",
                            "status 正在漫游留言http://127.0.0.1:18083/102的博客..........",
                            "status 正在漫游留言http://127.0.0.1:18083/103的博客.........."));
    EXPECT_THAT(h.window.linesStartingWith("status 正在漫游http"),
                ElementsAre("status 正在漫游http://127.0.0.1:18083/101第1个好友的博客。",
                            "status 正在漫游http://127.0.0.1:18083/102第2个好友的博客。",
                            "status 正在漫游http://127.0.0.1:18083/103第3个好友的博客。"));
}

TEST_F(Roaming, TheMessagePostRequest) {
    // Start 2 skips two friends, so the single post goes to id 103.
    loginAndPrepare("2");
    h.window.click(Unit::按钮_开始留言);
    const auto posts = h.site.sentTo("writeMsgJs");
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].method, "POST");
    EXPECT_EQ(posts[0].url, "http://127.0.0.1:18084/rest/writeMsgJs.aspx?act=add");
    const std::vector<std::pair<std::string, std::string>> headers = {
        {"Content-Type", "application/x-www-form-urlencoded"},
        {"Referer", "http://127.0.0.1:18082/myhome.html?id=103"}};
    EXPECT_EQ(posts[0].headerCalls, headers);
    // The message is converted to GBK and then percent-encoded, with the blank as %20 and "&" as
    // %26, so it cannot split the form. goUrl, the friend's home page, is percent-encoded in full,
    // and the remaining fields are sent empty or fixed.
    EXPECT_EQ(posts[0].body,
              "iptTxtcontentMSG=%C4%E3%BA%C3%20%26%20%D4%D9%BC%FB&ParentUserID=103"
              "&goUrl=http%3A%2F%2F127.0.0.1%3A18082%2Fmyhome.html%3Fid%3D103"
              "&quotetxt=&replysort=0&qUserName=&qUserID=&repPostTime=&hasVistedUserName="
              "&divEmotionsName=EmotionsDivMSG&iptTxtcontentName=iptTxtcontentMSG");
}

// A typed message reaches the site as a browser on a GBK page sends it: GBK's bytes where
// GBK has the character, a character reference (escaped like any other text) where not.
TEST(RoamingText, TypedCharactersReachThePostBodyAsABrowserSendsThem) {
    // A character that GBK lacks becomes "&#", its decimal code point and ";", and that reference
    // is then percent-encoded. For example, the emoji's code point 128512 becomes %26%23128512%3B.
    const std::pair<const char*, const char*> cases[] = {
        {"€", "%80"},
        {"中", "%D6%D0"},
        {"😀", "%26%23128512%3B"},
        {"㐀", "%26%2313312%3B"},
        {"€中😀㐀", "%80%D6%D0%26%23128512%3B%26%2313312%3B"},
    };
    for (const auto& [typed, encoded] : cases) {
        // A fresh Scenario is built for each character, because posts accumulate in the site log.
        Scenario fresh;
        fresh.h.login();
        fresh.h.window.tick();
        fresh.h.window.type(Unit::编辑框_留言内容, typed);
        fresh.h.window.type(Unit::编辑框_好友开始数, "2");
        fresh.h.window.click(Unit::按钮_开始留言);
        const auto posts = fresh.h.site.sentTo("writeMsgJs");
        ASSERT_EQ(posts.size(), 1u) << typed;
        EXPECT_EQ(posts[0].body.substr(0, posts[0].body.find("&ParentUserID=")),
                  std::string("iptTxtcontentMSG=") + encoded)
            << typed;
    }
}

// The start position: how many entries the messaging phase skips, and what is saved after it.
TEST_F(Roaming, StartPositionTable) {
    // The start is read as a number with its fraction kept, and accepted posts are added to it:
    // 2.7 skips two friends and saves 3.7 after one post. Empty, non-numeric and negative starts
    // read as 0. A start at or past the list size posts nothing and saves the start unchanged.
    // firstOrdinalStatus is null when no pass runs.
    const struct {
        const char* box;
        std::vector<std::string> posted;
        const char* saved;
        const char* firstOrdinalStatus;
    } cases[] = {
        {"0", {"101", "102", "103"}, "3", "status 共3个好友，正在留言,第1个好友。留言成功1个."},
        {"2", {"103"}, "3", "status 共3个好友，正在留言,第3个好友。留言成功1个."},
        {"2.7", {"103"}, "3.7", "status 共3个好友，正在留言,第3个好友。留言成功1个."},
        {"", {"101", "102", "103"}, "3", "status 共3个好友，正在留言,第1个好友。留言成功1个."},
        {"abc", {"101", "102", "103"}, "3", "status 共3个好友，正在留言,第1个好友。留言成功1个."},
        {"-2",
         {"101", "102", "103"},
         "3",
         "status 共3个好友，正在留言,第1个好友。留言成功1个."},  // negative reads as 0
        {"3", {}, "3", nullptr},
        {"7", {}, "7", nullptr},
    };
    for (const auto& c : cases) {
        Scenario t;
        t.loginAndPrepare(c.box);
        t.h.window.click(Unit::按钮_开始留言);
        EXPECT_EQ(t.postedTo(), c.posted) << "start " << c.box;
        EXPECT_EQ(t.h.saved("留言开始数"), c.saved) << "start " << c.box;
        // Roaming visits all three friends whatever the start, so the visit count is the number of
        // posts plus three.
        EXPECT_EQ(t.visits().size(), c.posted.size() + 3) << "the roaming phase visits all three";
        const auto statuses = t.h.window.linesStartingWith("status 共");
        if (c.firstOrdinalStatus) {
            ASSERT_FALSE(statuses.empty());
            EXPECT_EQ(statuses.front(), c.firstOrdinalStatus);
        } else {
            EXPECT_TRUE(statuses.empty());
        }
    }
}

TEST_F(Roaming, OnlyAcceptedPostsAdvanceTheStartPosition) {
    // Only the first reply carries the full confirmation, so the saved start is 0 + 1. Every post,
    // confirmed or not, is still followed by the 3000 ms pause.
    postReplies = {kPosted, "<p>留言成功</p>",
                   ""};  // accepted, not confirmed ("了" missing), empty reply
    loginAndPrepare("0");
    h.window.click(Unit::按钮_开始留言);
    EXPECT_EQ(h.saved("留言开始数"), "1");
    EXPECT_EQ(h.state().messagesPosted, 1);
    // A post the site did not confirm still gets the pause, and its visit status stays.
    EXPECT_EQ(h.window.linesStartingWith("delay 3000").size(), 3u);
}

TEST_F(Roaming, DailyLimitAtTheFirstFriendEndsMessagingAndStillRoams) {
    // With start 1, the first post, to 102, meets the limit. Nothing is counted and the saved
    // start stays 1. The trace then shows the limit status, a repaint and a 2000 ms delay, after
    // which roaming begins with no 3000 ms pause.
    postReplies = {kLimit};
    loginAndPrepare("1");
    h.window.click(Unit::按钮_开始留言);
    EXPECT_EQ(postedTo(), std::vector<std::string>{"102"});
    EXPECT_EQ(h.state().messagesPosted, 0);
    EXPECT_EQ(h.saved("留言开始数"), "1");
    const auto& t = h.window.trace();
    const auto limit =
        std::find(t.begin(), t.end(),
                  "status 每天最多留言100条，已完成，请明天再留言！程序将继续漫游好友页面.......");
    ASSERT_NE(limit, t.end());
    EXPECT_EQ(*(limit + 1), "repaint");
    EXPECT_EQ(*(limit + 2), "delay 2000");
    EXPECT_EQ(*(limit + 3), "list select 0");  // straight on to the roaming phase, no 3000 ms pause
    EXPECT_EQ(visits(), blogVisits({102, 101, 102, 103}));
}

TEST_F(Roaming, PostsOfEarlierRunsAddToTheSavedPosition) {
    loginAndPrepare("0");
    h.window.click(Unit::按钮_开始留言);  // 3 posts accepted
    h.window.type(Unit::编辑框_好友开始数, "1");
    // postReplies is indexed by every post the site has seen, so the second run's first post is
    // the fourth overall and meets kLimit. messagesPosted keeps the first run's 3, and the saved
    // start becomes 1 + 3 = 4.
    postReplies = {kPosted, kPosted, kPosted, kLimit};
    h.window.click(Unit::按钮_开始留言);
    EXPECT_EQ(h.state().messagesPosted, 3);
    EXPECT_EQ(h.saved("留言开始数"), "4");  // the box's 1 plus every post of this program run
}

TEST_F(Roaming, StopMessagingDuringAWaitLetsThatFriendBePostedThenRoams) {
    loginAndPrepare("0");
    const long long t0 = h.window.now();
    // At 20 s the click falls inside the wait on the first friend. That friend is still posted,
    // then messaging ends and roaming covers everyone, leaving the saved start at 1.
    h.window.at(t0 + 20000, [&] { h.window.click(Unit::按钮_停止留言); });
    h.window.click(Unit::按钮_开始留言);
    EXPECT_EQ(postedTo(), std::vector<std::string>{"101"});
    EXPECT_THAT(boxes(), ElementsAre("box 正在停止留言，请稍后...........",
                                     "box 已停止好友留言，好友漫游继续........",
                                     "box 好友漫游完成！你可点击-打卡随机漫游按钮-访问"));
    EXPECT_EQ(h.saved("留言开始数"), "1");
    EXPECT_EQ(visits(), blogVisits({101, 101, 102, 103}));
    // The stop flag remains set after the run ends; the next start clears it, as the later tests
    // show.
    EXPECT_EQ(h.state().messageStopRequested, 1);
}

TEST_F(Roaming, StopMessagingAtTheLastFriendShowsNoStopBox) {
    // Start 2 leaves only the last friend. Stopping while on that friend shows no "stopped,
    // roaming continues" box, because no messaging remains.
    loginAndPrepare("2");
    h.window.at(h.window.now() + 1000, [&] { h.window.click(Unit::按钮_停止留言); });
    h.window.click(Unit::按钮_开始留言);
    EXPECT_EQ(postedTo(), std::vector<std::string>{"103"});
    EXPECT_THAT(boxes(), ElementsAre("box 正在停止留言，请稍后...........",
                                     "box 好友漫游完成！你可点击-打卡随机漫游按钮-访问"));
}

// A stop belongs to the run it was pressed in: the next 开始留言 posts again, and a stop
// pressed during that run still stops it.
TEST_F(Roaming, AStopMessagingEndsOnlyTheRunItWasPressedIn) {
    loginAndPrepare("0");
    h.window.at(h.window.now() + 20000, [&] { h.window.click(Unit::按钮_停止留言); });
    h.window.click(Unit::按钮_开始留言);
    ASSERT_EQ(postedTo(), std::vector<std::string>{"101"});
    ASSERT_EQ(h.state().messageStopRequested, 1);  // the run has ended with its stop still set

    const std::size_t boxesBefore = boxes().size();
    h.window.click(Unit::按钮_开始留言);  // the box still says 0
    // The second run's start clears the leftover stop, so it posts to all three friends.
    EXPECT_EQ(postedTo(), (std::vector<std::string>{"101", "101", "102", "103"}));
    const std::vector<std::string> all = boxes();
    EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<long>(boxesBefore), all.end()),
              std::vector<std::string>{"box 好友漫游完成！你可点击-打卡随机漫游按钮-访问"});

    // Into the second friend's 40 s of a third run.
    h.window.at(h.window.now() + 43000 + 10000, [&] { h.window.click(Unit::按钮_停止留言); });
    h.window.click(Unit::按钮_开始留言);
    // At 53 s the third run is in the wait on its second friend, since passes take 43 s. That
    // friend is still posted before messaging stops.
    EXPECT_EQ(postedTo(), (std::vector<std::string>{"101", "101", "102", "103", "101", "102"}));
    EXPECT_THAT(boxes(), testing::Contains("box 已停止好友留言，好友漫游继续........").Times(2));
}

TEST_F(Roaming, AStopRoamingEndsOnlyTheRunItWasPressedIn) {
    loginAndPrepare("3");  // no messaging passes
    // Start 3 means no messaging. A stop at 50 s falls in the second blog's 40 s wait, so only 101
    // and 102 are visited.
    h.window.at(h.window.now() + 50000, [&] { h.window.click(Unit::按钮_停止好友漫游); });
    h.window.click(Unit::按钮_开始留言);
    ASSERT_EQ(visits(), blogVisits({101, 102}));

    h.window.click(Unit::按钮_开始留言);
    EXPECT_EQ(visits(), blogVisits({101, 102, 101, 102, 103}));

    // 10 s into the third run is inside the first blog's wait, so only 101 is visited.
    h.window.at(h.window.now() + 10000, [&] { h.window.click(Unit::按钮_停止好友漫游); });
    h.window.click(Unit::按钮_开始留言);
    EXPECT_EQ(visits(), blogVisits({101, 102, 101, 102, 103, 101}));
    EXPECT_THAT(h.window.linesStartingWith("status "),
                testing::Contains("status 已停止好友漫游!").Times(2));
}

TEST_F(Roaming, StopsPressedWhileNothingRunsAreClearedByTheNextStart) {
    loginAndPrepare("3");
    h.window.click(Unit::按钮_开始留言);  // enables 停止留言
    h.window.type(Unit::编辑框_好友开始数, "0");
    h.window.click(Unit::按钮_停止留言);
    h.window.click(Unit::按钮_停止好友漫游);
    ASSERT_EQ(h.state().messageStopRequested, 1);
    ASSERT_EQ(h.state().roamStopRequested, 1);
    // The stops pressed between runs set both flags, but this start resets them. The run posts to
    // all three and roams fully: 3 visits from the first run plus 6 from this one.
    h.window.click(Unit::按钮_开始留言);
    EXPECT_EQ(postedTo(), (std::vector<std::string>{"101", "102", "103"}));
    EXPECT_EQ(visits(), blogVisits({101, 102, 103, 101, 102, 103, 101, 102, 103}));
}

// A start refused because this run is still going must not wipe the stop pressed in it.
TEST_F(Roaming, ARefusedSecondStartLeavesTheRunningRunsStops) {
    loginAndPrepare("0");
    const long long t0 = h.window.now();
    h.window.at(t0 + 10000, [&] { h.window.click(Unit::按钮_停止留言); });
    h.window.at(t0 + 20000, [&] { h.window.click(Unit::按钮_开始留言); });
    h.window.at(t0 + 30000, [&] { h.window.click(Unit::按钮_随机漫游); });
    // Into the roaming phase's first 40 s: a stop, then both starts again.
    h.window.at(t0 + 43000 + 10000, [&] { h.window.click(Unit::按钮_停止好友漫游); });
    h.window.at(t0 + 43000 + 20000, [&] { h.window.click(Unit::按钮_开始留言); });
    h.window.at(t0 + 43000 + 30000, [&] { h.window.click(Unit::按钮_随机漫游); });
    // Clicks land at 10 s (stop messaging), at 20 s and 30 s (refused starts), at 53 s (stop
    // roaming) and at 63 s and 73 s (refused starts). That gives four refusal boxes, and neither
    // stop is lost; the refused check-in sends no task_detail request.
    h.window.click(Unit::按钮_开始留言);

    EXPECT_EQ(postedTo(), std::vector<std::string>{"101"});
    EXPECT_EQ(visits(), blogVisits({101, 101}));
    EXPECT_THAT(boxes(), testing::Contains("box 已有任务正在运行，请等它完成或先停止。").Times(4));
    EXPECT_THAT(boxes(), testing::Contains("box 已停止好友留言，好友漫游继续........"));
    EXPECT_THAT(h.window.linesStartingWith("status "), testing::Contains("status 已停止好友漫游!"));
    EXPECT_TRUE(h.site.sentTo("task_detail").empty());
}

TEST_F(Roaming, StopRoamingDuringAWaitEndsTheRoamingPhase) {
    loginAndPrepare("3");  // no messaging passes
    h.window.at(h.window.now() + 50000, [&] { h.window.click(Unit::按钮_停止好友漫游); });
    h.window.click(Unit::按钮_开始留言);
    EXPECT_EQ(visits(), blogVisits({101, 102}));
    const auto statuses = h.window.linesStartingWith("status ");
    // The stop status comes just before the usual completion status, and the completion box is
    // still shown.
    EXPECT_EQ(statuses[statuses.size() - 2], "status 已停止好友漫游!");
    EXPECT_EQ(statuses.back(), "status 好友漫游完成！");
    EXPECT_EQ(boxes().back(), "box 好友漫游完成！你可点击-打卡随机漫游按钮-访问");
}

TEST_F(Roaming, MessageEditsDuringTheRunReachLaterPostsButNotTheSavedText) {
    loginAndPrepare("0");
    // The message box is read again at each post, so the edit at 50 s reaches the second post at
    // 83 s. The saved text is the one present at the click.
    h.window.at(h.window.now() + 50000, [&] { h.window.type(Unit::编辑框_留言内容, "new"); });
    h.window.click(Unit::按钮_开始留言);
    const auto posts = h.site.sentTo("writeMsgJs");
    EXPECT_EQ(posts[0].body.find("iptTxtcontentMSG=%C4%E3"), 0u);
    EXPECT_EQ(posts[1].body.find("iptTxtcontentMSG=new&"), 0u);
    EXPECT_EQ(h.saved("留言内容"), "你好 & 再见");
}

TEST_F(Roaming, AnUntickedBoxSavesTheMessageAndStops) {
    h.login();
    h.window.type(Unit::编辑框_留言内容, "hi");
    h.window.click(Unit::按钮_开始留言);
    // With the box unticked, the message is saved but the start position is not, and no blog is
    // visited.
    EXPECT_EQ(boxes(), std::vector<std::string>{"box 请勾选博客留言"});
    EXPECT_EQ(h.saved("留言内容"), "hi");
    EXPECT_FALSE(h.configHas("留言开始数"));
    EXPECT_FALSE(h.window.isDisabled(Unit::按钮_停止留言));
    EXPECT_TRUE(visits().empty());
}

TEST_F(Roaming, AnEmptyListSavesThePositionAndCompletes) {
    // With no friends, the saved start is 0 + 0 and the run completes at once without visits.
    friends = 0;
    loginAndPrepare("0");
    h.window.click(Unit::按钮_开始留言);
    EXPECT_EQ(h.saved("留言开始数"), "0");
    EXPECT_TRUE(visits().empty());
    EXPECT_EQ(h.window.status(), "好友漫游完成！");
}

TEST_F(Roaming, ClosingTheWindowDuringMessagingKeepsTheAcceptedPosts) {
    loginAndPrepare("0");
    // The click at 60 s falls in the second friend's wait. The first post, already accepted, has
    // been saved as start 1, and nothing touches the window after the close.
    h.window.at(h.window.now() + 60000,
                [&] { h.window.click(Unit::按钮_登陆); });  // logout closes the window
    h.window.click(Unit::按钮_开始留言);
    EXPECT_TRUE(h.window.isClosed());
    EXPECT_EQ(postedTo(), std::vector<std::string>{"101"});
    EXPECT_EQ(h.saved("留言开始数"), "1");
    EXPECT_EQ(h.window.trace().back(), "close");
}

TEST_F(Roaming, ASecondWorkflowIsRefusedWhileOneRuns) {
    loginAndPrepare("0");
    h.window.at(h.window.now() + 10000, [&] { h.window.click(Unit::按钮_开始留言); });
    h.window.at(h.window.now() + 20000, [&] { h.window.click(Unit::按钮_随机漫游); });
    h.window.click(Unit::按钮_开始留言);
    // The two clicks made during the run are each refused with the same box, and the third box is
    // the completion. The running workflow is unaffected.
    EXPECT_EQ(boxes().size(), 3u);
    EXPECT_EQ(boxes()[0], "box 已有任务正在运行，请等它完成或先停止。");
    EXPECT_EQ(boxes()[1], "box 已有任务正在运行，请等它完成或先停止。");
    EXPECT_EQ(postedTo().size(), 3u);
    EXPECT_FALSE(h.window.isDisabled(Unit::按钮_随机漫游));  // the refused check-in never started
}

TEST_F(Roaming, TheProgressBarCountsPassesAndTimeLeft) {
    loginAndPrepare("1");
    h.window.click(Unit::按钮_开始留言);
    const auto& shown = h.window.progress();
    std::vector<std::tuple<int, int, int>> messaging, roaming;
    for (const auto& p : shown) {
        if (p.phase == Phase::Messaging) messaging.emplace_back(p.done, p.total, p.secondsLeft);
        if (p.phase == Phase::Roaming) roaming.emplace_back(p.done, p.total, p.secondsLeft);
    }
    // Done and time left move together. Done 1 of 2 shows 2 x 43 + 3 x 40 = 206 s and done 2 of 2
    // shows 163 s, while roaming counts down 120, 80 and 40, that is, 40 s for each blog from the
    // one reached onward.
    EXPECT_THAT(messaging,
                ElementsAre(std::tuple{1, 2, 2 * 43 + 3 * 40}, std::tuple{2, 2, 43 + 3 * 40}));
    EXPECT_THAT(roaming,
                ElementsAre(std::tuple{1, 3, 120}, std::tuple{2, 3, 80}, std::tuple{3, 3, 40}));
    EXPECT_FALSE(h.window.progressVisible());
}

// Blogs the page view could not open are told once the run has ended, how many and why, and
// only those not told of before.
TEST_F(Roaming, BlogsThePageViewCouldNotOpenAreToldOnceAfterTheRun) {
    // Only blog 102 fails, and it is visited twice (once while messaging, once while roaming),
    // hence the count 2 with its reason; blogsOpened counts the four visits that opened. In the
    // second run every blog opens, so no note is added and the earlier failures are not told
    // again.
    const std::string note =
        "box 有 2 个博客没能在网页框中打开（证书不受信任 2），网站没有记下这些访问。";
    h.window.pageOutcomes = {{"/102", {PageOutcome::State::Failed, "证书不受信任"}}};
    loginAndPrepare();
    h.window.click(Unit::按钮_开始留言);
    ASSERT_FALSE(boxes().empty());
    EXPECT_EQ(boxes().back(), note) << "after the run's own last box";
    EXPECT_EQ(h.program->context().tally.blogsOpened, 4);

    h.window.pageOutcomes.clear();
    h.window.click(Unit::按钮_开始留言);
    EXPECT_EQ(std::count(h.window.trace().begin(), h.window.trace().end(), note), 1)
        << "a run whose blogs all opened tells nothing more";
}

}  // namespace
}  // namespace tavimo::test
