// The click of 按钮_随机漫游: the check-in task page into the list, then a visit to each blog.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/Harness.h"
#include "support/Pages.h"

namespace tavimo::test {
namespace {

using ::testing::ElementsAre;

// SetUp logs in with one friend, Alice 678, so every test starts after a login; `task` answers the
// task_detail request and can be replaced before a click.
class Checkin : public ::testing::Test {
public:
    Harness h;
    // 30001 appears twice, so the tests see a repeated user listed and visited twice.
    std::string task = taskPage({30001, 30002, 30001});
    void SetUp() override {
        h.site.respond = [this](const SentRequest& r) -> std::optional<std::string> {
            if (r.url.find("task_detail") != std::string::npos) return task;
            if (r.url.find("myfriend") != std::string::npos)
                return friendPage({{"Alice", 678}}, false);
            return std::string("ok");
        };
        h.login();
    }
    // Blog visits are the navigate lines to port 18083; the task page fetch goes through the
    // request object and shows up in site.sent instead.
    std::vector<std::string> visits() const {
        return h.window.linesStartingWith("navigate http://127.0.0.1:18083/");
    }
};

TEST_F(Checkin, FetchesTheTaskPageListsItsUsersAndVisitsEach) {
    const long long t0 = h.window.now();
    h.window.click(Unit::按钮_随机漫游);

    const auto fetches = h.site.sentTo("task_detail");
    ASSERT_EQ(fetches.size(), 1u);
    const std::string url = "http://127.0.0.1:18082/task/task_detail.aspx?tid=1";
    EXPECT_EQ(fetches[0].method, "GET");
    EXPECT_EQ(fetches[0].url, url);
    const std::vector<std::pair<std::string, std::string>> headers = {
        {"Content-Type", "application/x-www-form-urlencoded"}, {"Referer", url}};
    EXPECT_EQ(fetches[0].headerCalls, headers);
    // The fetch is sent 5000 ms after the click, after the "delay 5000" step.
    EXPECT_EQ(fetches[0].atMs - t0, 5000);

    const auto items = h.window.items();
    ASSERT_EQ(items.size(), 3u);  // the same user twice gives two entries
    EXPECT_EQ(items[0].text, "30001");
    EXPECT_EQ(items[1].value, 30002);
    EXPECT_EQ(visits(), (std::vector<std::string>{"navigate http://127.0.0.1:18083/30001",
                                                  "navigate http://127.0.0.1:18083/30002",
                                                  "navigate http://127.0.0.1:18083/30001"}));
    EXPECT_THAT(h.window.linesStartingWith("status "),
                testing::IsSupersetOf(
                    {"status 提取完毕,共提取到3个活动用户.",
                     "status 正在漫游http://127.0.0.1:18083/30002第2个打卡用户的博客。"}));
    EXPECT_EQ(h.window.status(), "打卡用户漫游完成！");
    EXPECT_EQ(h.window.linesStartingWith("box ").back(),
              "box 打卡用户漫游完成！若要继续新一轮打卡用户访问，请重启程序！");
    // 5000 ms before the fetch, 3000 ms after it, then 40000 ms per visit: 5000 + 3000 + 3 × 40000
    // = 128000 ms for the three users.
    EXPECT_EQ(h.window.now() - t0, 5000 + 3000 + 3 * 40000);
    EXPECT_TRUE(h.window.isDisabled(Unit::按钮_随机漫游));
}

// The navigate to 18087/soft and a status come before the delay; disabling the button, clearing
// the list and adding the first user come after it.
TEST_F(Checkin, StepsBeforeTheFetchRunInTheirOrder) {
    const std::size_t before = h.window.trace().size();
    h.window.click(Unit::按钮_随机漫游);
    const std::vector<std::string> head(h.window.trace().begin() + static_cast<long>(before),
                                        h.window.trace().begin() + static_cast<long>(before) + 8);
    EXPECT_THAT(head,
                ElementsAre("click 按钮_随机漫游", "navigate http://127.0.0.1:18087/soft",
                            "status 好友页面提取正常,开始提取每个好友..........", "delay 5000",
                            "disable 按钮_随机漫游", "list clear", "repaint", "list add 30001"));
}

TEST_F(Checkin, APageWithoutAvatarsListsNobody) {
    // A page with no avatar marker gives an empty list and a count of 0, and still reaches the
    // completion status.
    task = "<html>please log in</html>";
    h.window.click(Unit::按钮_随机漫游);
    EXPECT_TRUE(h.window.items().empty());
    EXPECT_TRUE(visits().empty());
    EXPECT_THAT(h.window.linesStartingWith("status "),
                testing::Contains("status 提取完毕,共提取到0个活动用户."));
    EXPECT_EQ(h.window.status(), "打卡用户漫游完成！");
}

// An error page is the site's failure, not a day without check-ins: said as such, with no
// count of 0 and no completion, and no blog is visited.
TEST_F(Checkin, ATaskPageWithAnErrorStatusIsToldAsTheSitesFailure) {
    task = "<html>500 Internal Server Error</html>";
    // The statuses entry keyed by task_detail makes that request come back with 500.
    h.site.statuses["task_detail"] = 500;
    const long long t0 = h.window.now();
    h.window.click(Unit::按钮_随机漫游);
    EXPECT_TRUE(h.window.items().empty());
    EXPECT_TRUE(visits().empty());
    const auto statuses = h.window.linesStartingWith("status ");
    EXPECT_THAT(statuses, testing::Not(testing::Contains("status 提取完毕,共提取到0个活动用户.")));
    EXPECT_THAT(statuses, testing::Not(testing::Contains("status 打卡用户漫游完成！")));
    EXPECT_EQ(h.window.status(), "打卡任务页出错（HTTP 500）,无法提取打卡用户！");
    EXPECT_EQ(h.window.linesStartingWith("box ").back(),
              "box 打卡任务页出错（HTTP 500）,无法提取打卡用户！若要重试，请重启程序！");
    // Only the 5000 ms delay before the fetch passes; the 3000 ms wait of the success case is not
    // taken.
    EXPECT_EQ(h.window.now() - t0, 5000) << "no wait before a roaming that cannot start";
    EXPECT_TRUE(h.window.isDisabled(Unit::按钮_随机漫游));
}

// The run clears the stop as it starts, before its first wait, so a stop pressed in that wait
// is this run's: the page is still read, but no blog is visited.
TEST_F(Checkin, AStopDuringTheFirstWaitStopsBeforeTheFirstVisit) {
    // The stop lands at 1000 ms, inside the 5000 ms delay, yet the fetch and the listing still
    // happen.
    h.window.at(h.window.now() + 1000, [&] { h.window.click(Unit::按钮_停止好友漫游); });
    h.window.click(Unit::按钮_随机漫游);
    EXPECT_EQ(h.site.sentTo("task_detail").size(), 1u);
    EXPECT_EQ(h.window.items().size(), 3u);
    EXPECT_TRUE(visits().empty());
    EXPECT_EQ(h.window.status(), "打卡用户漫游完成！");
}

// A stop of the friend roaming ends that run only: the check-in roaming after it visits all.
TEST_F(Checkin, AStopOfAnEarlierFriendRoamingDoesNotEndIt) {
    h.window.type(Unit::编辑框_好友开始数, "1");  // one friend: no messaging passes
    h.window.tick();
    // The stop comes 10000 ms into the friend run, and roamStopRequested then reads 1.
    h.window.at(h.window.now() + 10000, [&] { h.window.click(Unit::按钮_停止好友漫游); });
    h.window.click(Unit::按钮_开始留言);
    ASSERT_EQ(visits().size(), 1u);
    ASSERT_EQ(h.state().roamStopRequested, 1);

    // The check-in run visits all three users after Alice's visit, so the earlier stop did not
    // carry over.
    h.window.click(Unit::按钮_随机漫游);
    EXPECT_EQ(visits(), (std::vector<std::string>{"navigate http://127.0.0.1:18083/678",
                                                  "navigate http://127.0.0.1:18083/30001",
                                                  "navigate http://127.0.0.1:18083/30002",
                                                  "navigate http://127.0.0.1:18083/30001"}));
    EXPECT_EQ(h.window.status(), "打卡用户漫游完成！");
}

// And a stop of the check-in roaming does not end the friend roaming after it.
TEST_F(Checkin, AStoppedCheckinRoamingLeavesTheNextFriendRoamingWhole) {
    // 5000 + 3000 + 10000 ms puts the stop inside the first visit's 40000 ms wait, so only 30001
    // is visited.
    h.window.at(h.window.now() + 5000 + 3000 + 10000,
                [&] { h.window.click(Unit::按钮_停止好友漫游); });
    h.window.click(Unit::按钮_随机漫游);
    ASSERT_EQ(visits().size(), 1u);

    h.window.type(Unit::编辑框_好友开始数, "3");  // no messaging passes
    h.window.tick();
    h.window.click(Unit::按钮_开始留言);
    // After the check-in's single visit, the friend run visits all three entries the check-in left
    // in the list.
    EXPECT_EQ(visits(), (std::vector<std::string>{"navigate http://127.0.0.1:18083/30001",
                                                  "navigate http://127.0.0.1:18083/30001",
                                                  "navigate http://127.0.0.1:18083/30002",
                                                  "navigate http://127.0.0.1:18083/30001"}));
    EXPECT_EQ(h.window.status(), "好友漫游完成！");
}

TEST_F(Checkin, AStopDuringAVisitEndsAfterThatVisit) {
    h.window.at(h.window.now() + 5000 + 3000 + 10000,
                [&] { h.window.click(Unit::按钮_停止好友漫游); });
    const long long t0 = h.window.now();
    h.window.click(Unit::按钮_随机漫游);
    EXPECT_EQ(visits().size(), 1u);
    // The stop does not cut the running wait short; the elapsed time still includes the full 40000
    // ms.
    EXPECT_EQ(h.window.now() - t0, 5000 + 3000 + 40000);  // that wait ran out
    EXPECT_EQ(h.window.status(), "打卡用户漫游完成！");
    EXPECT_EQ(h.window.linesStartingWith("box ").back(),
              "box 打卡用户漫游完成！若要继续新一轮打卡用户访问，请重启程序！");
}

// The button is disabled after the first run, so the second click is ignored and only one task
// page is fetched.
TEST_F(Checkin, TheButtonCannotBePressedAgain) {
    h.window.click(Unit::按钮_随机漫游);
    h.window.click(Unit::按钮_随机漫游);
    EXPECT_EQ(h.site.sentTo("task_detail").size(), 1u);
    EXPECT_EQ(h.window.trace().back(), "click ignored 按钮_随机漫游");
}

// The check-in leaves 30001, 30002, 30001 in the list; with 编辑框_好友开始数 at 2 the friend run posts
// one message, and its body names 30001 as ParentUserID.
TEST_F(Checkin, TheCheckinEntriesStayForALaterFriendRoaming) {
    h.window.click(Unit::按钮_随机漫游);
    h.window.tick();
    h.window.type(Unit::编辑框_好友开始数, "2");
    h.window.click(Unit::按钮_开始留言);
    const auto posts = h.site.sentTo("writeMsgJs");
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_NE(posts[0].body.find("&ParentUserID=30001&"), std::string::npos);
}

}  // namespace
}  // namespace tavimo::test
