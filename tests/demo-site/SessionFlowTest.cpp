// The whole road of a run over real HTTP: sign in, read the friend pages, post, visit a blog,
// sign out, and be refused afterwards; the status port tells the same story.
#include "SiteClient.h"

namespace tavimo::demo::testing {
namespace {

using SessionFlow = SiteTest;

TEST_F(SessionFlow, TheSessionCookieCarriesTheAccountUntilSignOut) {
    const std::string cookie = signIn();
    ASSERT_EQ(cookie.rfind(std::string(kSessionCookie) + "=", 0), 0u) << cookie;

    std::vector<Friend> friends;
    int pagesFetched = 0;
    // Follows the pages until one has no link to another page. The ASSERT_LT stops after 10 pages,
    // so pages that link on forever fail the test instead of hanging it.
    for (int page = 1;; ++page) {
        const std::string body =
            get(&Ports::space, "/friend/myfriend.html?page=" + std::to_string(page), cookie);
        ++pagesFetched;
        ASSERT_NE(text::find(body, "<title>我的好友</title>"_gbk), -1) << page;
        for (auto& f : cutFriends(body)) friends.push_back(std::move(f));
        if (text::find(body, "myfriend.html?page=") == -1) break;
        ASSERT_LT(page, 10) << "paging never ends";
    }
    // 25 friends spread over 3 pages.
    EXPECT_EQ(pagesFetched, 3);
    ASSERT_EQ(friends.size(), 25u);

    const int owner = friends.front().id;
    auto posted = post(owner, "你好，来串门了", cookie);
    ASSERT_TRUE(posted);
    EXPECT_NE(text::find(posted->body, "留言成功了"_gbk), -1);

    get(&Ports::blog, "/" + std::to_string(owner), cookie);

    auto quit = client(&Ports::signOut).Get("/quit.aspx", {{"Cookie", cookie}});
    ASSERT_TRUE(quit && quit->status == 200);
    EXPECT_NE(text::find(quit->body, "你已退出"_gbk), -1);

    // The old token is dead server-side even if a client kept sending it.
    const std::string after = get(&Ports::space, "/friend/myfriend.html?page=1", cookie);
    EXPECT_EQ(text::find(after, "<title>我的好友</title>"_gbk), -1);
    EXPECT_EQ(text::find(after, "myfriend.html?page="), -1);
    auto refused = post(owner, "再来一条", cookie);
    ASSERT_TRUE(refused && refused->status == 200);
    EXPECT_EQ(text::find(refused->body, "留言成功了"_gbk), -1);

    // The record shows 1 login and 4 friend pages: 3 signed in and 1 after sign-out with an empty
    // account. It also shows 2 posts, the second refused with no account, plus 1 visit and 1
    // sign-out.
    const Record r = site_.status();
    ASSERT_EQ(r.logins.size(), 1u);
    EXPECT_EQ(r.logins[0].account, "demo");
    EXPECT_TRUE(r.logins[0].ok);
    ASSERT_EQ(r.friendPages.size(), 4u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(r.friendPages[i].page, i + 1);
        EXPECT_EQ(r.friendPages[i].account, "demo");
    }
    EXPECT_EQ(r.friendPages[3].account, "");
    ASSERT_EQ(r.posts.size(), 2u);
    EXPECT_EQ(r.posts[0].account, "demo");
    EXPECT_EQ(r.posts[0].ownerId, owner);
    EXPECT_EQ(r.posts[0].message, "你好，来串门了");
    EXPECT_EQ(r.posts[0].outcome, PostResult::Posted);
    EXPECT_EQ(r.posts[1].outcome, PostResult::Refused);
    EXPECT_EQ(r.posts[1].account, "");
    ASSERT_EQ(r.visits.size(), 1u);
    EXPECT_EQ(r.visits[0].blogId, owner);
    EXPECT_EQ(r.visits[0].visitor, "demo");
    ASSERT_EQ(r.signOuts.size(), 1u);
    EXPECT_EQ(r.signOuts[0].account, "demo");
}

TEST_F(SessionFlow, TwoSessionsLiveSideBySideAndSignOutEndsOnlyItsOwn) {
    const std::string first = signIn();
    const std::string second = signIn();
    ASSERT_NE(first, second);
    get(&Ports::signOut, "/quit.aspx", first);
    EXPECT_EQ(text::find(get(&Ports::space, "/friend/myfriend.html?page=1", first),
                         "<title>我的好友</title>"_gbk),
              -1);
    EXPECT_NE(text::find(get(&Ports::space, "/friend/myfriend.html?page=1", second),
                         "<title>我的好友</title>"_gbk),
              -1);
}

TEST_F(SessionFlow, StatusPortServesTheRecordAsJson) {
    const std::string cookie = signIn();
    get(&Ports::space, "/friend/myfriend.html?page=2", cookie);
    get(&Ports::space, "/task/task_detail.aspx?tid=1");
    ASSERT_TRUE(post(20004, "a&b=c+d 中", cookie));
    get(&Ports::blog, "/20004");
    get(&Ports::signOut, "/quit.aspx");
    get(&Ports::maker, "/soft/updata.txt");

    auto res = client(&Ports::status).Get("/status");
    ASSERT_TRUE(res && res->status == 200);
    EXPECT_EQ(res->get_header_value("Content-Type"), "application/json; charset=utf-8");
    // The status port serves the same text that statusJson() builds.
    EXPECT_EQ(res->body, site_.statusJson());
    // Keys come in a fixed order. Requests made without a session show null where the record holds
    // an empty account or visitor, and the message appears as UTF-8 text.
    const std::string expected =
        "{\"logins\":[{\"account\":\"demo\",\"ok\":true}],"
        "\"friendPages\":[{\"page\":2,\"account\":\"demo\",\"referer\":\"\"}],"
        "\"taskPages\":[{\"account\":null,\"referer\":\"\"}],"
        "\"posts\":[{\"account\":\"demo\",\"ownerId\":20004,\"message\":\"a&b=c+d "
        "中\",\"outcome\":\"posted\"}],"
        "\"visits\":[{\"blogId\":20004,\"visitor\":null}],"
        "\"signOuts\":[{\"account\":null}],"
        "\"updateChecks\":[{\"versionText\":\"1.292\"}]}";
    EXPECT_EQ(res->body, expected);

    // Read-only: nothing but GET /status.
    auto write = client(&Ports::status).Post("/status", "x", "text/plain");
    ASSERT_TRUE(write);
    EXPECT_EQ(write->status, 404);
}

TEST_F(SessionFlow, StatusJsonEscapesQuotesAndNonUtf8Bytes) {
    httplib::Headers headers{{"Referer", "http://h/\"q\"\\\x01\xB0"}};
    ASSERT_TRUE(client(&Ports::space).Get("/friend/myfriend.html?page=1", headers));
    const std::string json = site_.statusJson();
    EXPECT_NE(json.find(R"("referer":"http://h/\"q\"\\\u0001\ufffd")"), std::string::npos) << json;
}

}  // namespace
}  // namespace tavimo::demo::testing
