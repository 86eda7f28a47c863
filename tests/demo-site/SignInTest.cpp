// The sign-in host: right and wrong credentials, the session cookie's shape, bad forms.
#include "SiteClient.h"

namespace tavimo::demo::testing {
namespace {

// The account and password contain a space, the form's special characters and a non-ASCII
// character, so every decoding step has to be right.
DemoSiteOptions chineseAccount() {
    DemoSiteOptions o;
    o.account = "小明 同学";
    o.password = "p&ss= +word中";
    return o;
}

class SignIn : public SiteTest {
protected:
    SignIn() : SiteTest(chineseAccount()) {}

    // Posts a raw form body. The gourl is a fixed address that these tests never follow.
    httplib::Result login(const std::string& body) {
        return client(&Ports::signIn)
            .Post("/login.aspx?gourl=http://127.0.0.1:18082/myhome.html", body, kForm);
    }
};

TEST_F(SignIn, OnlyTheRightNameAndPasswordOpenASession) {
    const std::string wrongText = "登录名或密码错误！"_gbk;
    struct Case {
        const char* account;
        const char* password;
        bool ok;
    } const cases[] = {
        {"小明 同学", "p&ss= +word中", true},
        {"小明 同学", "p&ss= +word", false},
        {"小明同学", "p&ss= +word中", false},
        {"", "", false},
        {"小明 同学", "", false},
        {"demo", "demo123", false},
    };
    // Every attempt gets 200. The error text is absent, and a Set-Cookie present, exactly when the
    // credentials are right.
    for (const auto& c : cases) {
        auto res = login(loginBody(c.account, c.password));
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 200) << c.account;
        EXPECT_EQ(text::find(res->body, wrongText) == -1, c.ok) << c.account << " / " << c.password;
        EXPECT_EQ(res->has_header("Set-Cookie"), c.ok) << c.account;
    }
    // Each attempt is recorded with the account as sent, failed and empty ones included.
    const Record r = site_.status();
    ASSERT_EQ(r.logins.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(r.logins[i].account, cases[i].account);
        EXPECT_EQ(r.logins[i].ok, cases[i].ok);
    }
}

TEST_F(SignIn, TheCookieIsHostOnlyForTheWholeSiteAndTheReplyIsTheHomePage) {
    auto res = login(loginBody("小明 同学", "p&ss= +word中"));
    ASSERT_TRUE(res && res->status == 200);
    const std::string cookie = res->get_header_value("Set-Cookie");
    EXPECT_EQ(cookie.rfind(std::string(kSessionCookie) + "=", 0), 0u) << cookie;
    EXPECT_NE(cookie.find("; Path=/"), std::string::npos) << cookie;
    // No Domain attribute, so a browser sends the cookie back only to the host that set it.
    EXPECT_EQ(cookie.find("Domain"), std::string::npos) << cookie;
    // The token after the cookie name must be longer than 16 characters.
    EXPECT_GT(sessionCookie(res).size(), std::string(kSessionCookie).size() + 16)
        << "token too short to guess-proof";
    EXPECT_EQ(res->get_header_value("Content-Type"), "text/html; charset=gbk");
    EXPECT_NE(text::find(res->body, "小明 同学"_gbk), -1);
}

TEST_F(SignIn, BrowserStylePlusSignsAndLowerCaseEscapesAreDecoded) {
    // A browser writes a space as "+" and may use lower-case hex.
    std::string password = formEncode(utf8ToGbk("p&ss= +word中"));
    // Lower-cases the hex digits of every escape; the password has no upper-case letters of its
    // own to change.
    for (auto& c : password) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    auto res = login("username=%d0%a1%c3%f7+%cd%ac%d1%a7&password=" + password + "&gourl=");
    ASSERT_TRUE(res && res->status == 200);
    EXPECT_TRUE(res->has_header("Set-Cookie"));
}

TEST_F(SignIn, MalformedFormsGetA400AndAreNotRecorded) {
    const std::string good = formEncode(utf8ToGbk("小明 同学"));
    const std::string cases[] = {
        "username=" + good + "%2&password=x",  // escape cut short
        "username=%zz&password=x",             // not hex
        "username=" + good + "&password=%",    // lone percent at the end
        "username=%D6&password=x",             // half a GBK character
        "username=%FF&password=x",             // a byte GBK never uses alone
        "username=%D6%0A&password=x",          // lead byte with an impossible trail
        "password=x&gourl=",                   // no username
        "username=" + good + "&gourl=",        // no password
        "",
    };
    // Each malformed body gets 400 without a cookie, and nothing reaches the login record.
    for (const auto& body : cases) {
        auto res = login(body);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 400) << body;
        EXPECT_FALSE(res->has_header("Set-Cookie")) << body;
    }
    EXPECT_TRUE(site_.status().logins.empty());
}

TEST_F(SignIn, FourByteCharactersOutsideGbkAreAcceptedAsText) {
    // "𠀀" has no GBK code; a client may still send its four-byte GB18030 form (the program
    // sends the reference a browser sends, "&#131072;").
    auto res = login("username=%95%32%82%36&password=x&gourl=");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    ASSERT_EQ(site_.status().logins.size(), 1u);
    // The four-byte form is recorded as its UTF-8 text.
    EXPECT_EQ(site_.status().logins[0].account, "𠀀");
}

TEST_F(SignIn, BodiesOverSixtyFourKilobytesAreRefused) {
    // 70 KiB is over the 64 KiB cap, so the body is refused with 413 before any login is recorded.
    auto res = login("username=" + std::string(70 * 1024, 'a') + "&password=x");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 413);
    EXPECT_TRUE(site_.status().logins.empty());
}

TEST_F(SignIn, TheLoginFormPageIsServedOnGet) {
    // A GET gives the form page without the wrong-credentials text.
    const std::string page = get(&Ports::signIn, "/login.aspx");
    EXPECT_NE(text::find(page, "<title>用户登录</title>"_gbk), -1);
    EXPECT_EQ(text::find(page, "登录名或密码错误！"_gbk), -1);
}

}  // namespace
}  // namespace tavimo::demo::testing
