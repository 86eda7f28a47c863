// The login answers of a real site that the demo site can take on: a 302 to the personal
// space that opens a second session there, and a login address that redirects to itself.
#include "SiteClient.h"

namespace tavimo::demo::testing {
namespace {

// Default options, except that the sign-in host answers the way the given LoginAnswer describes.
DemoSiteOptions answering(LoginAnswer answer) {
    DemoSiteOptions options;
    options.loginAnswer = answer;
    return options;
}

class RedirectToSpace : public SiteTest {
protected:
    RedirectToSpace() : SiteTest(answering(LoginAnswer::RedirectToSpace)) {}
};

TEST_F(RedirectToSpace, TheFriendPagesNeedTheCookieOfBothHops) {
    const std::string gourl = "http://" + site_.authorities().space + "/myhome.html";
    // gourl names the space's home page under the authority the site reports; the 302 must point
    // back to exactly that.
    auto login = client(&Ports::signIn)
                     .Post("/login.aspx?gourl=" + gourl, loginBody("demo", "demo123"), kForm);
    ASSERT_TRUE(login);
    EXPECT_EQ(login->status, 302);
    EXPECT_EQ(login->get_header_value("Location"), gourl);
    const std::string blogSession = sessionCookie(login);
    // rfind(prefix, 0) == 0 checks that the cookie starts with the session cookie name.
    ASSERT_EQ(blogSession.rfind(std::string(kSessionCookie) + "=", 0), 0u) << blogSession;

    // The sign-in cookie alone is no session of the personal space.
    const std::string early = get(&Ports::space, "/friend/myfriend.html?page=1", blogSession);
    EXPECT_EQ(text::find(early, "<title>我的好友</title>"_gbk), -1);

    // The second hop: fetching the space home with the sign-in cookie answers with a space cookie
    // of its own.
    auto home = client(&Ports::space).Get("/myhome.html", {{"Cookie", blogSession}});
    ASSERT_TRUE(home && home->status == 200);
    const std::string spaceSession = sessionCookie(home);
    ASSERT_EQ(spaceSession.rfind(std::string(kSpaceCookie) + "=", 0), 0u) << spaceSession;

    // Both cookies joined the way a browser sends them.
    const std::string both = blogSession + "; " + spaceSession;
    const std::string page = get(&Ports::space, "/friend/myfriend.html?page=1", both);
    EXPECT_NE(text::find(page, "<title>我的好友</title>"_gbk), -1);
    get(&Ports::blog, "/10000", spaceSession);  // the space cookie alone is no session either
    get(&Ports::blog, "/10000", both);

    // Only the request carrying both cookies is credited to the account. The earlier friend page
    // and the visit with the space cookie alone are recorded with an empty account.
    const Record record = site_.status();
    ASSERT_EQ(record.friendPages.size(), 2u);
    EXPECT_EQ(record.friendPages[0].account, "");
    EXPECT_EQ(record.friendPages[1].account, "demo");
    ASSERT_EQ(record.visits.size(), 2u);
    EXPECT_EQ(record.visits[0].visitor, "");
    EXPECT_EQ(record.visits[1].visitor, "demo");
}

// Even in redirect mode, a wrong password gets a 200 page carrying the error text, not a redirect.
TEST_F(RedirectToSpace, AWrongPasswordIsStillAPage) {
    auto login = client(&Ports::signIn).Post("/login.aspx", loginBody("demo", "nope"), kForm);
    ASSERT_TRUE(login);
    EXPECT_EQ(login->status, 200);
    EXPECT_NE(text::find(login->body, "登录名或密码错误！"_gbk), -1);
}

class RedirectLoop : public SiteTest {
protected:
    RedirectLoop() : SiteTest(answering(LoginAnswer::RedirectLoop)) {}
};

// POST and GET both get a 302 whose Location is the request's own path and query.
TEST_F(RedirectLoop, TheLoginAddressSendsEveryMethodBackToItself) {
    auto posted =
        client(&Ports::signIn).Post("/login.aspx?gourl=x", loginBody("demo", "demo123"), kForm);
    ASSERT_TRUE(posted);
    EXPECT_EQ(posted->status, 302);
    EXPECT_EQ(posted->get_header_value("Location"), "/login.aspx?gourl=x");
    auto got = client(&Ports::signIn).Get("/login.aspx?gourl=x");
    ASSERT_TRUE(got);
    EXPECT_EQ(got->status, 302);
    EXPECT_EQ(got->get_header_value("Location"), "/login.aspx?gourl=x");
}

}  // namespace
}  // namespace tavimo::demo::testing
