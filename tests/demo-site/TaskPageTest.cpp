// The check-in task page, cut the way the program cuts it from each avatar marker.
#include "SiteClient.h"
#include "demo-site/Seed.h"

namespace tavimo::demo::testing {
namespace {

using TaskPage = SiteTest;

// The signed-in page must yield the seeded check-in ids in seed order; the seed has 12 entries
// with 30005 twice, so the cut must keep a repeated user rather than merge it.
TEST_F(TaskPage, EveryListedUserComesOutInPageOrderWithTheRepeat) {
    const std::string body = get(&Ports::space, "/task/task_detail.aspx?tid=1", signIn());
    std::vector<int> expected;
    for (const auto& u : seedTaskUsers()) expected.push_back(u.id);
    EXPECT_EQ(cutTaskIds(body), expected);
    ASSERT_EQ(expected.size(), 12u);
    EXPECT_EQ(std::count(expected.begin(), expected.end(), 30005), 2);
}

TEST_F(TaskPage, TheMarkerMatchesOnlyTheListedAvatars) {
    // No cookie here: the avatar list is served to a visitor who has not signed in as well.
    const std::string body = get(&Ports::space, "/task/task_detail.aspx?tid=1");
    const std::string marker = "src='http://loca";
    ASSERT_EQ(marker.size(), 16u);
    // cutTaskIds makes its first search from offset 17 (0 + 17), so a marker at 16 or earlier
    // would be missed; each later search starts 17 past the last hit, beyond the 16-byte marker.
    EXPECT_GT(text::find(body, marker), 16);
    int markers = 0;
    // Stepping one byte at a time counts every occurrence, overlapping or not; matching 12 shows
    // the 17-byte stride of the cut skips none.
    for (int at = text::find(body, marker); at != -1; at = text::find(body, marker, at + 1))
        ++markers;
    EXPECT_EQ(markers, 12);
    // Other pictures exist on the page, but with double quotes.
    EXPECT_NE(text::find(body, "src=\"http://" + site_.authorities().avatar), -1);
    // Each entry links the user's home, blog and avatar on the right hosts.
    const auto hosts = site_.authorities();
    EXPECT_NE(text::find(body, "<dt><a href=\"http://" + hosts.space +
                                   "/myhome.html?id=30001\" target=\"_blank\">" + "春风"_gbk +
                                   "</a></dt><dd><a href=\"http://" + hosts.blog +
                                   "/30001\"><img src='http://" + hosts.avatar +
                                   "/avatar/30001.png' /></a></dd>"),
              -1);
}

// The first fetch carries the session cookie and a Referer, the second neither; the record keeps
// request order, and a fetch without a session has an empty account.
TEST_F(TaskPage, FetchesAreRecordedWithAccountAndReferer) {
    const std::string url = "http://" + site_.authorities().space + "/task/task_detail.aspx?tid=1";
    const std::string cookie = signIn();
    ASSERT_TRUE(client(&Ports::space)
                    .Get("/task/task_detail.aspx?tid=1", {{"Cookie", cookie}, {"Referer", url}}));
    ASSERT_TRUE(client(&Ports::space).Get("/task/task_detail.aspx?tid=1"));
    const auto fetches = site_.status().taskPages;
    ASSERT_EQ(fetches.size(), 2u);
    EXPECT_EQ(fetches[0].account, "demo");
    EXPECT_EQ(fetches[0].referer, url);
    EXPECT_EQ(fetches[1].account, "");
}

// Only tid=1 exists: another number is 404, while a non-numeric or absent tid is 400.
TEST_F(TaskPage, OtherTasksAreUnknownAndABadTidIsRefused) {
    struct Case {
        const char* path;
        int status;
    } const cases[] = {{"/task/task_detail.aspx?tid=2", 404},
                       {"/task/task_detail.aspx?tid=x", 400},
                       {"/task/task_detail.aspx", 400}};
    for (const auto& c : cases) {
        auto res = client(&Ports::space).Get(c.path);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, c.status) << c.path;
    }
    // Refused requests leave no task-page record.
    EXPECT_TRUE(site_.status().taskPages.empty());
}

}  // namespace
}  // namespace tavimo::demo::testing

namespace tavimo::demo::testing {
namespace {

// A shorter check-in list, for runs that visit each listed user for 40 s.
class ShortTaskList : public SiteTest {
protected:
    // The count goes through DemoSiteOptions; SiteTest then puts it on free ports.
    ShortTaskList() : SiteTest(withTaskUsers(2)) {}
    static DemoSiteOptions withTaskUsers(int n) {
        DemoSiteOptions options;
        options.taskUserCount = n;
        return options;
    }
};

TEST_F(ShortTaskList, ListsOnlyTheFirstUsers) {
    const std::string body = get(&Ports::space, "/task/task_detail.aspx?tid=1", signIn());
    const auto seed = seedTaskUsers();
    // A count of 2 keeps the first two seed users, in seed order.
    EXPECT_EQ(cutTaskIds(body), (std::vector<int>{seed[0].id, seed[1].id}));
}

}  // namespace
}  // namespace tavimo::demo::testing
