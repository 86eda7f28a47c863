// The friend list harvest that follows a successful login.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "friends/Harvest.h"
#include "support/Harness.h"
#include "support/Pages.h"

namespace tavimo::test {
namespace {

using ::testing::ElementsAre;

// Serves friend pages from a list; pages past it get `pastTheEnd`.
struct FriendSite {
    std::vector<std::string> pages;
    std::string pastTheEnd;
    std::optional<std::string> operator()(const SentRequest& r) const {
        const auto at = r.url.find("myfriend.html?page=");
        if (at == std::string::npos) return std::string("welcome");
        const std::size_t n = std::stoul(r.url.substr(at + 19));
        return n >= 1 && n <= pages.size() ? pages[n - 1] : pastTheEnd;
    }
};

TEST(Harvest, FetchesPagesInOrderUntilOneLacksThePagingLink) {
    Harness h;
    h.site.respond = FriendSite{
        {friendPage({{"Alice", 678}}, true), friendPage({{"Bob", 7}, {"猫&amp;狗", 9}}, true),
         friendPage({{"Eve", 11}}, false)},
        ""};
    h.login();

    const auto pages = h.site.sentTo("myfriend.html");
    ASSERT_EQ(pages.size(), 3u);
    for (std::size_t i = 0; i < pages.size(); ++i) {
        EXPECT_EQ(pages[i].method, "GET");
        EXPECT_EQ(pages[i].url,
                  "http://127.0.0.1:18082/friend/myfriend.html?page=" + std::to_string(i + 1));
        const std::vector<std::pair<std::string, std::string>> headers = {
            {"Content-Type", "application/x-www-form-urlencoded"},
            {"Referer", "http://127.0.0.1:18082/friend/myfriend.html"}};
        EXPECT_EQ(pages[i].headerCalls, headers);
        EXPECT_EQ(pages[i].body, "");
    }
    const auto items = h.window.items();
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0].text, "Alice");
    EXPECT_EQ(items[0].value, 678);
    EXPECT_EQ(items[2].text, "猫&amp;狗");  // the bytes as they stand in the page
    EXPECT_EQ(items[3].value, 11);
    EXPECT_EQ(h.window.selected(), 3);
    EXPECT_EQ(h.state().loopCounter, 4);  // one past the last page fetched
    EXPECT_EQ(h.window.status(), "提取完毕,共提取到4个好友.");
    EXPECT_EQ(h.window.linesStartingWith("navigate ").back(), "navigate http://127.0.0.1:18082/");
    EXPECT_EQ(h.window.linesStartingWith("delay "), std::vector<std::string>(3, "delay 10"));
}

TEST(Harvest, EachPageShowsItsStatusAndRepaintsAtOnce) {
    Harness h;
    h.site.respond =
        FriendSite{{friendPage({{"Alice", 1}}, true),
                    "<html>not a friend page myfriend.html?page=3</html>", friendPage({}, false)},
                   ""};
    h.login();
    const auto statuses = h.window.linesStartingWith("status ");
    EXPECT_THAT(statuses,
                ElementsAre("status 开始登录..........", "status 登录成功,开始获取好友列表！",
                            "status 好友页面提取正常,开始提取每个好友..........",
                            "status 好友页面提取失败.......",
                            "status 好友页面提取正常,开始提取每个好友..........",
                            "status 提取完毕,共提取到1个好友."));
    const auto& t = h.window.trace();
    for (std::size_t i = 0; i + 1 < t.size(); ++i) {
        if (t[i].rfind("status 好友页面", 0) == 0) {
            EXPECT_EQ(t[i + 1], "repaint") << t[i];
        }
    }
}

TEST(Harvest, APageWithNeitherMarkerEndsAfterOneRequest) {
    Harness h;
    h.site.respond = FriendSite{{"<html>please log in</html>"}, ""};
    h.window.type(Unit::编辑框_好友开始数, "0");
    h.login();
    EXPECT_EQ(h.site.sentTo("myfriend.html").size(), 1u);
    EXPECT_EQ(h.window.status(), "提取完毕,共提取到0个好友.");
    EXPECT_EQ(h.window.edit(Unit::编辑框_好友开始数), "0");
}

// The start number goes back to "0" when the list has no more entries than it skips.
TEST(Harvest, StartNumberRule) {
    const struct {
        int friends;
        std::string start;
        std::string after;
    } cases[] = {{30, "30", "0"}, {31, "30", "30"},  {0, "0", "0"}, {5, "abc", "abc"},
                 {0, "abc", "0"}, {5, "4.5", "4.5"}, {5, "5", "0"}, {5, "4.99999999", "0"}};
    for (const auto& c : cases) {
        Harness h;
        std::vector<Friend> friends;
        for (int i = 0; i < c.friends; ++i) friends.push_back({"f" + std::to_string(i), 100 + i});
        h.site.respond = FriendSite{{friendPage(friends, false)}, ""};
        h.window.type(Unit::编辑框_好友开始数, c.start);
        h.login();
        EXPECT_EQ(h.window.edit(Unit::编辑框_好友开始数), c.after)
            << c.friends << " friends, start " << c.start;
    }
}

TEST(Harvest, ASiteThatRepeatsItsLastPageStops) {
    Harness h;
    h.site.respond = FriendSite{{friendPage({{"A", 1}}, true), friendPage({{"B", 2}}, true)},
                                friendPage({{"B", 2}}, true)};  // page 3, 4, ... repeat page 2
    h.login();
    EXPECT_EQ(h.site.sentTo("myfriend.html").size(), 3u);
    EXPECT_EQ(h.window.status(), "提取完毕,共提取到2个好友.");  // the repeat adds nobody twice
}

TEST(Harvest, ASiteWithEndlessDistinctPagesStopsAtTheCap) {
    Harness h;
    h.site.respond = [](const SentRequest& r) -> std::optional<std::string> {
        if (r.url.find("myfriend") == std::string::npos) return std::string("ok");
        return friendPage({}, true) + r.url;  // every page differs
    };
    h.login();
    EXPECT_EQ(static_cast<int>(h.site.sentTo("myfriend.html").size()), kMaxFriendPages);
    EXPECT_EQ(h.window.status(), "提取完毕,共提取到0个好友.");
}

// A page over the size cap ends the paging; the final count says which page went unread.
TEST(Harvest, APageTooLargeToReadIsNamedInTheFinalStatus) {
    Harness h;
    h.site.respond = FriendSite{
        {friendPage({{"A", 1}}, true), friendPage({{"B", 2}}, true), friendPage({{"C", 3}}, false)},
        ""};
    h.site.unreadable["page=2"] = ReplyOutcome::TooLarge;
    h.login();
    EXPECT_EQ(h.site.sentTo("myfriend.html").size(), 2u);
    EXPECT_THAT(h.window.linesStartingWith("status "),
                ElementsAre("status 开始登录..........", "status 登录成功,开始获取好友列表！",
                            "status 好友页面提取正常,开始提取每个好友..........",
                            "status 好友页面提取失败.......",
                            "status 提取完毕,共提取到1个好友.第2页好友页面过大,无法读取."));
}

// A friend page the site answers with an error status is no last page: the paging ends there
// and both the page's status and the final count name the page and the status.
TEST(Harvest, APageWithAnErrorStatusIsNamedNotTakenForTheLastPage) {
    Harness h;
    h.site.respond = FriendSite{
        {friendPage({{"A", 1}}, true), friendPage({{"B", 2}}, true), friendPage({{"C", 3}}, false)},
        "<html>503 Service Temporarily Unavailable</html>"};
    h.site.statuses["page=2"] = 503;
    h.login();
    EXPECT_EQ(h.site.sentTo("myfriend.html").size(), 2u);
    EXPECT_EQ(h.window.items().size(), 1u);
    EXPECT_THAT(
        h.window.linesStartingWith("status "),
        ElementsAre("status 开始登录..........", "status 登录成功,开始获取好友列表！",
                    "status 好友页面提取正常,开始提取每个好友..........",
                    "status 第2页好友页面出错（HTTP 503）.......",
                    "status 提取完毕,共提取到1个好友.第2页好友页面出错（HTTP 503）,无法读取."));
    EXPECT_EQ(h.state().loopCounter, 3);  // one past the last page fetched
}

// A page that did not come at all is a failed page as before; only a page too large names itself.
TEST(Harvest, APageWithoutAReplyKeepsTheFinalStatusAsItWas) {
    Harness h;
    h.site.respond = FriendSite{{friendPage({{"A", 1}}, true)}, ""};
    h.site.unreadable["page=2"] = ReplyOutcome::TimedOut;
    h.login();
    EXPECT_EQ(h.window.status(), "提取完毕,共提取到1个好友.");
}

TEST(Harvest, TheLoginButtonStillLogsOutDuringTheHarvest) {
    Harness h;
    h.site.respond = FriendSite{
        {friendPage({{"A", 1}}, true), friendPage({{"B", 2}}, true), friendPage({}, false)}, ""};
    h.window.at(15, [&] { h.window.click(Unit::按钮_登陆); });  // during the wait after page 2
    h.login();
    EXPECT_TRUE(h.window.isClosed());
    EXPECT_EQ(h.site.sentTo("myfriend.html").size(), 2u);
    EXPECT_EQ(h.window.trace().back(), "close");  // nothing touched the window after it closed
}

}  // namespace
}  // namespace tavimo::test
