// The simpler hosts: blogs and their visit credit, avatars, the personal-space pages, sign-out,
// the maker's pages and update file, and 404s for everything else.
#include "SiteClient.h"

namespace tavimo::demo::testing {
namespace {

using Routes = SiteTest;

// Gives -1 when no response arrived, a value that never matches an HTTP status the tests expect.
int statusOf(httplib::Client client, const std::string& path) {
    auto res = client.Get(path.c_str());
    return res ? res->status : -1;
}

TEST_F(Routes, BlogVisitsAreCountedAndCreditedToTheSessionsAccount) {
    const std::string cookie = signIn();
    const std::string first = get(&Ports::blog, "/20007", cookie);
    EXPECT_NE(text::find(first, "猫&amp;狗的博客"_gbk), -1);
    EXPECT_NE(text::find(first, "访问量：1"_gbk), -1);
    // The second visit has no cookie and still raises the count to 2, so the count is kept per
    // blog, not per visitor.
    const std::string second = get(&Ports::blog, "/20007");
    EXPECT_NE(text::find(second, "访问量：2"_gbk), -1);
    get(&Ports::blog, "/10002", cookie);  // a fixed user's blog
    get(&Ports::blog, "/10000", cookie);  // the account's own

    // Four visits in request order; the one without a cookie is recorded with an empty visitor.
    const auto visits = site_.status().visits;
    ASSERT_EQ(visits.size(), 4u);
    EXPECT_EQ(visits[0].blogId, 20007);
    EXPECT_EQ(visits[0].visitor, "demo");
    EXPECT_EQ(visits[1].visitor, "");
    EXPECT_EQ(visits[2].blogId, 10002);
    EXPECT_EQ(visits[3].blogId, 10000);
}

TEST_F(Routes, OnlyKnownNumericBlogsExistAndNothingElseCountsAsAVisit) {
    // Unknown, zero, non-numeric, over-long and extra-segment paths all get 404, and none of them
    // is recorded as a visit.
    for (const char* path :
         {"/99999", "/0", "/favicon.ico", "/20001x", "/1234567890123", "/", "/20001/extra"}) {
        EXPECT_EQ(statusOf(client(&Ports::blog), path), 404) << path;
    }
    EXPECT_TRUE(site_.status().visits.empty());
}

TEST_F(Routes, AvatarsAreSmallPngsOfKnownUsers) {
    auto a = client(&Ports::avatar).Get("/avatar/30001.png");
    auto b = client(&Ports::avatar).Get("/avatar/20001.png");
    ASSERT_TRUE(a && a->status == 200 && b && b->status == 200);
    EXPECT_EQ(a->get_header_value("Content-Type"), "image/png");
    // The first 8 bytes are the PNG signature; bytes 12 to 15 are the first chunk type, which must
    // be IHDR.
    EXPECT_EQ(a->body.substr(0, 8), std::string("\x89PNG\r\n\x1A\n", 8));
    EXPECT_EQ(a->body.substr(12, 4), "IHDR");
    EXPECT_LT(a->body.size(), 2048u);
    EXPECT_NE(a->body, b->body) << "each user gets a colour of its own";
    for (const char* path :
         {"/avatar/99999.png", "/avatar/30001.jpg", "/avatar/../30001.png", "/30001.png"}) {
        EXPECT_EQ(statusOf(client(&Ports::avatar), path), 404) << path;
    }
    EXPECT_EQ(site_.authorities().avatar, "localhost:" + std::to_string(site_.ports().avatar));
}

TEST_F(Routes, ThePersonalSpaceShowsWhoIsSignedIn) {
    const std::string cookie = signIn();
    EXPECT_NE(text::find(get(&Ports::space, "/"), "未登录"_gbk), -1);
    EXPECT_NE(text::find(get(&Ports::space, "/default.html"), "未登录"_gbk), -1);
    const std::string signedIn = get(&Ports::space, "/", cookie);
    EXPECT_EQ(text::find(signedIn, "未登录"_gbk), -1);
    EXPECT_NE(text::find(signedIn, "demo"), -1);
    EXPECT_NE(text::find(get(&Ports::space, "/myhome.html", cookie), "demo的主页"_gbk), -1);
    // Another user's home page is chosen by id. An unknown numeric id gives 404 and a non-numeric
    // id gives 400.
    EXPECT_NE(text::find(get(&Ports::space, "/myhome.html?id=20004"), "小 明的主页"_gbk), -1);
    EXPECT_EQ(statusOf(client(&Ports::space), "/myhome.html?id=123"), 404);
    EXPECT_EQ(statusOf(client(&Ports::space), "/myhome.html?id=x1"), 400);
    EXPECT_EQ(statusOf(client(&Ports::space), "/nothing.html"), 404);
}

TEST_F(Routes, SignOutExpiresTheCookieAndIsRecorded) {
    const std::string cookie = signIn();
    auto res = client(&Ports::signOut).Get("/quit.aspx", {{"Cookie", cookie}});
    ASSERT_TRUE(res && res->status == 200);
    const std::string set = res->get_header_value("Set-Cookie");
    // The session value is emptied and expired twice over: by Max-Age=0 and by an Expires at the
    // Unix epoch.
    EXPECT_EQ(set.rfind(std::string(kSessionCookie) + "=;", 0), 0u) << set;
    EXPECT_NE(set.find("Path=/"), std::string::npos);
    EXPECT_NE(set.find("Max-Age=0"), std::string::npos);
    EXPECT_NE(set.find("Expires=Thu, 01 Jan 1970"), std::string::npos);
    EXPECT_NE(text::find(res->body, "你已退出"_gbk), -1);
    get(&Ports::signOut, "/quit.aspx");  // without a session: the same page, recorded as nobody
    const auto outs = site_.status().signOuts;
    ASSERT_EQ(outs.size(), 2u);
    EXPECT_EQ(outs[0].account, "demo");
    EXPECT_EQ(outs[1].account, "");
}

TEST_F(Routes, TheMakersPagesAreServedAndOthersAreNot) {
    for (const char* path :
         {"/", "/soft", "/job", "/post/98.html", "/ad.html", "/docs.html", "/donate.html"}) {
        auto res = client(&Ports::maker).Get(path);
        ASSERT_TRUE(res) << path;
        EXPECT_EQ(res->status, 200) << path;
        EXPECT_EQ(res->get_header_value("Content-Type"), "text/html; charset=gbk") << path;
    }
    // A trailing slash, an unlisted post, the update file without its extension and a system path
    // all get 404.
    for (const char* path : {"/soft/", "/post/99.html", "/soft/updata", "/etc/passwd"}) {
        EXPECT_EQ(statusOf(client(&Ports::maker), path), 404) << path;
    }
    EXPECT_TRUE(site_.status().updateChecks.empty()) << "only the update file counts as a check";
}

TEST_F(Routes, TheUpdateFileIsTheVersionTextByteForByte) {
    auto res = client(&Ports::maker).Get("/soft/updata.txt");
    ASSERT_TRUE(res && res->status == 200);
    EXPECT_EQ(res->body, "1.292");
    EXPECT_EQ(res->get_header_value("Content-Type"), "text/plain");

    // setVersionText takes effect on the next request; the text is served byte for byte, trailing
    // CRLF and empty string included.
    site_.setVersionText("1.292\r\n");
    EXPECT_EQ(get(&Ports::maker, "/soft/updata.txt"), "1.292\r\n");
    site_.setVersionText("");
    EXPECT_EQ(get(&Ports::maker, "/soft/updata.txt"), "");

    // Every fetch of the update file is recorded with the exact text served.
    const auto checks = site_.status().updateChecks;
    ASSERT_EQ(checks.size(), 3u);
    EXPECT_EQ(checks[0].versionText, "1.292");
    EXPECT_EQ(checks[1].versionText, "1.292\r\n");
    EXPECT_EQ(checks[2].versionText, "");
}

TEST_F(Routes, EveryPageIsGbkHtml) {
    const std::string cookie = signIn();
    struct Case {
        // A pointer to the Ports member of the role; client(c.role) connects to that role's bound
        // port.
        int Ports::*role;
        const char* path;
    } const cases[] = {{&Ports::space, "/"},
                       {&Ports::space, "/friend/myfriend.html?page=1"},
                       {&Ports::space, "/task/task_detail.aspx?tid=1"},
                       {&Ports::blog, "/20001"},
                       {&Ports::signIn, "/login.aspx"},
                       {&Ports::signOut, "/quit.aspx"},
                       {&Ports::blog, "/404"}};
    for (const auto& c : cases) {
        auto res = client(c.role).Get(c.path, {{"Cookie", cookie}});
        ASSERT_TRUE(res) << c.path;
        EXPECT_EQ(res->get_header_value("Content-Type"), "text/html; charset=gbk") << c.path;
        // GBK, not UTF-8: the UTF-8 bytes of a common character never show up.
        EXPECT_EQ(res->body.find("\xE7\x9A\x84"), std::string::npos) << c.path;  // 的
        // Converting to UTF-8 and back must reproduce the body exactly, so the body holds only
        // bytes that convert both ways.
        EXPECT_EQ(utf8ToGbk(gbkToUtf8(res->body)), res->body) << c.path;
    }
}

}  // namespace
}  // namespace tavimo::demo::testing
