// The friend pages, cut with the program's markers: every friend comes out with its exact
// name bytes and id, in page order, and the paging link stops after the last page.
#include "SiteClient.h"
#include "demo-site/Seed.h"

namespace tavimo::demo::testing {
namespace {

// Signs in once per test and fetches friend list pages from the space port with that session
// cookie.
class FriendPages : public SiteTest {
protected:
    void SetUp() override {
        SiteTest::SetUp();
        cookie_ = signIn();
    }
    std::string page(const std::string& n) {
        return get(&Ports::space, "/friend/myfriend.html?page=" + n, cookie_);
    }

    std::string cookie_;
};

// The page title as GBK bytes, made from UTF-8 source by the _gbk literal.
const std::string kTitle = "<title>我的好友</title>"_gbk;

TEST_F(FriendPages, EachPageYieldsItsFriendsAndThePagingLinkUntilTheLast) {
    // Each case names a page, the slice of seed friends it lists and whether a paging link
    // appears. 25 seed friends at ten per page fill pages 1 and 2 and leave five for page 3; pages
    // 4, 0 and 999999999 list none.
    struct Case {
        const char* page;
        std::size_t first;  // index into the seed list
        std::size_t count;
        bool pagingLink;
    } const cases[] = {{"1", 0, 10, true}, {"2", 10, 10, true}, {"3", 20, 5, false},
                       {"4", 0, 0, false}, {"0", 0, 0, false},  {"999999999", 0, 0, false}};
    const auto seed = seedFriends();
    for (const auto& c : cases) {
        const std::string body = page(c.page);
        // Even a page beyond the list carries the title, which tells a friend page from the login
        // page.
        EXPECT_NE(text::find(body, kTitle), -1) << c.page;
        EXPECT_EQ(text::find(body, "myfriend.html?page=") != -1, c.pagingLink) << c.page;
        std::vector<Friend> expected;
        for (std::size_t i = c.first; i < c.first + c.count; ++i) {
            // Names are compared as GBK bytes, the form the page carries.
            expected.push_back({utf8ToGbk(seed[i].name), seed[i].id});
        }
        EXPECT_EQ(cutFriends(body), expected) << c.page;
        // Every entry marker in the page is an entry: none hides in other markup.
        int markers = 0;
        for (int at = text::find(body, "</a></p><p"); at != -1;
             at = text::find(body, "</a></p><p", at + 1))
            ++markers;
        EXPECT_EQ(static_cast<std::size_t>(markers), c.count) << c.page;
    }
}

TEST_F(FriendPages, TheOddNamesComeOutByteForByte) {
    const auto friends = cutFriends(page("1"));
    // Looks a friend up by id; a missing one yields a text no real name matches, so the failure
    // shows a readable value.
    const auto byId = [&](int id) {
        for (const auto& f : friends) {
            if (f.id == id) return f.name;
        }
        return std::string("<missing>");
    };
    // "小 明": GBK D0A1, a plain space, C3F7.
    EXPECT_EQ(byId(20004), std::string("\xD0\xA1\x20\xC3\xF7"));
    // "猫&amp;狗": the entity stays as the page shows it, between the GBK of 猫 and 狗.
    EXPECT_EQ(byId(20007), std::string("\xC3\xA8&amp;\xB9\xB7"));
}

TEST_F(FriendPages, AllFriendsHaveDistinctIdsAndTheFirstMarkerIsWellInside) {
    std::vector<int> ids;
    for (const char* n : {"1", "2", "3"}) {
        const std::string body = page(n);
        // The first entry marker lies past the first hundred bytes of each page.
        EXPECT_GT(text::find(body, "</a></p><p"), 100) << n;
        for (const auto& f : cutFriends(body)) ids.push_back(f.id);
    }
    // Pages 1 to 3 hold all 25 friends; after sorting, finding no equal neighbours proves the ids
    // distinct.
    ASSERT_EQ(ids.size(), 25u);
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
}

TEST_F(FriendPages, WithoutASessionTheLoginPageComesBackWithNeitherMarker) {
    // No cookie, a session cookie with an unknown value and an unrelated cookie all get a page
    // with no title, paging link or entry.
    for (const std::string& cookie :
         {std::string(), std::string(kSessionCookie) + "=forged", std::string("other=1")}) {
        const std::string body = get(&Ports::space, "/friend/myfriend.html?page=1", cookie);
        EXPECT_EQ(text::find(body, kTitle), -1) << cookie;
        EXPECT_EQ(text::find(body, "myfriend.html?page="), -1) << cookie;
        EXPECT_TRUE(cutFriends(body).empty()) << cookie;
    }
}

TEST_F(FriendPages, EachFetchIsRecordedWithItsReferer) {
    const std::string referer = "http://" + site_.authorities().space + "/friend/myfriend.html";
    httplib::Headers headers{{"Cookie", cookie_}, {"Referer", referer}};
    ASSERT_TRUE(client(&Ports::space).Get("/friend/myfriend.html?page=2", headers));
    // This fetch sends no cookie, so it is recorded with an empty account but still with its page
    // number.
    ASSERT_TRUE(client(&Ports::space).Get("/friend/myfriend.html?page=7", {{"Referer", referer}}));
    const auto fetches = site_.status().friendPages;
    ASSERT_EQ(fetches.size(), 2u);
    EXPECT_EQ(fetches[0].page, 2);
    EXPECT_EQ(fetches[0].account, "demo");
    EXPECT_EQ(fetches[0].referer, referer);
    EXPECT_EQ(fetches[1].page, 7);
    EXPECT_EQ(fetches[1].account, "");
}

TEST_F(FriendPages, APageNumberThatIsNotANumberIsA400) {
    // A negative number, trailing text, an empty value and ten digits each get a 400, and none of
    // these requests is recorded as a fetch.
    for (const char* bad : {"abc", "-1", "1x", "", "1234567890"}) {
        auto res = client(&Ports::space)
                       .Get(("/friend/myfriend.html?page=" + std::string(bad)).c_str(),
                            {{"Cookie", cookie_}});
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 400) << bad;
    }
    EXPECT_TRUE(site_.status().friendPages.empty());
}

TEST_F(FriendPages, TheLinksNameThePersonalSpaceHost) {
    const std::string body = page("1");
    // The first friend's link names the space host and id 20001.
    EXPECT_NE(text::find(body, "<p><a href=\"http://" + site_.authorities().space +
                                   "/myhome.html?id=20001\">"),
              -1);
}

}  // namespace
}  // namespace tavimo::demo::testing

namespace tavimo::demo::testing {
namespace {

// A shorter friend list (for end-to-end runs that cannot afford 25 friends at 40 s each).
class ShortFriendList : public SiteTest {
protected:
    // SiteTest takes the site options at construction, so this fixture limits the list to the
    // first two seed friends.
    ShortFriendList() : SiteTest(withFriends(2)) {}
    static DemoSiteOptions withFriends(int n) {
        DemoSiteOptions options;
        options.friendCount = n;
        return options;
    }
};

TEST_F(ShortFriendList, ListsOnlyTheFirstFriendsOnOnePage) {
    const std::string cookie = signIn();
    const std::string body = get(&Ports::space, "/friend/myfriend.html?page=1", cookie);
    const auto seed = seedFriends();
    const std::vector<Friend> expected = {{utf8ToGbk(seed[0].name), seed[0].id},
                                          {utf8ToGbk(seed[1].name), seed[1].id}};
    EXPECT_EQ(cutFriends(body), expected);
    // Two friends fit on one page, so no paging link appears.
    EXPECT_EQ(text::find(body, "myfriend.html?page="), -1);
}

}  // namespace
}  // namespace tavimo::demo::testing
