// The message post: accepted, refused without a session, the daily limit per calendar day,
// and bad bodies that get a 4xx and leave no trace.
#include <atomic>

#include "SiteClient.h"

namespace tavimo::demo::testing {
namespace {

// Stored as GBK bytes because that is what the pages send; classify searches bodies for these
// bytes.
const std::string kPosted = "留言成功了"_gbk;
const std::string kLimit = "一天最多留言100条，请歇一歇，明天再发"_gbk;

enum class Seen { Posted, Limit, Neither };

// A missing result or any non-200 status counts as Neither, so a 4xx and a refusal page land in
// the same bucket. The success text is tested before the limit text.
Seen classify(const httplib::Result& res) {
    if (!res || res->status != 200) return Seen::Neither;
    if (text::find(res->body, kPosted) != -1) return Seen::Posted;
    if (text::find(res->body, kLimit) != -1) return Seen::Limit;
    return Seen::Neither;
}

// A clock the test moves by hand; noon in June, so a day later is always another local date.
std::atomic<std::int64_t> g_seconds{1'718'452'800};  // 2024-06-15 12:00 UTC

// Three posts per day, and a clock that reads g_seconds on every call. A test moves the day by
// adding seconds to g_seconds.
DemoSiteOptions smallLimit() {
    DemoSiteOptions o;
    o.dailyLimit = 3;
    o.clock = [] {
        return std::chrono::system_clock::time_point(std::chrono::seconds(g_seconds.load()));
    };
    return o;
}

class SmallLimit : public SiteTest {
protected:
    SmallLimit() : SiteTest(smallLimit()) {}
};

using DefaultLimit = SiteTest;
using MessagePost = SiteTest;

TEST_F(MessagePost, AcceptedWithASessionRefusedWithout) {
    const std::string cookie = signIn();
    EXPECT_EQ(classify(post(20001, "你好", cookie)), Seen::Posted);
    EXPECT_EQ(classify(post(10001, "", cookie)), Seen::Posted);  // an empty message is a message
    EXPECT_EQ(classify(post(20001, "你好", "")), Seen::Neither);
    EXPECT_EQ(classify(post(20001, "你好", std::string(kSessionCookie) + "=nope")), Seen::Neither);
    // Every attempt is recorded in the order made, refused ones included: 2 posted and 2 refused
    // give 4 rows.
    const auto posts = site_.status().posts;
    ASSERT_EQ(posts.size(), 4u);
    EXPECT_EQ(posts[0].outcome, PostResult::Posted);
    EXPECT_EQ(posts[1].ownerId, 10001);
    EXPECT_EQ(posts[1].message, "");
    EXPECT_EQ(posts[2].outcome, PostResult::Refused);
    EXPECT_EQ(posts[3].outcome, PostResult::Refused);
}

TEST_F(MessagePost, TheMessageArrivesAsOneFieldWhateverItHolds) {
    const std::string cookie = signIn();
    // Typed, and as the site reads it: GBK's euro is 0x80; a character GBK lacks comes as the
    // reference a browser sends for it.
    const std::pair<const char*, const char*> messages[] = {
        {"a&ParentUserID=1&b", "a&ParentUserID=1&b"},
        {"x=y+z 100%", "x=y+z 100%"},
        {"中文，标点！", "中文，标点！"},
        {"tab\there", "tab\there"},
        {"€", "€"},
        {"𠀀", "&#131072;"},
    };
    // Each message is posted as a single form field. The first case holds '&' and '=', which would
    // break into extra fields if they were not escaped.
    for (const auto& [typed, read] : messages)
        ASSERT_EQ(classify(post(20002, typed, cookie)), Seen::Posted) << typed;
    const auto posts = site_.status().posts;
    ASSERT_EQ(posts.size(), std::size(messages));
    for (std::size_t i = 0; i < posts.size(); ++i) {
        EXPECT_EQ(posts[i].message, messages[i].second);
        EXPECT_EQ(posts[i].ownerId, 20002);
    }
    // posts[4] is the euro row: message holds the decoded text, messageBytes the raw byte the site
    // read.
    EXPECT_EQ(posts[4].messageBytes, "\x80");
}

TEST_F(SmallLimit, TheAttemptAfterTheLimitGetsTheLimitTextUntilTheNextDay) {
    const std::string cookie = signIn();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(classify(post(20001 + i, "hi", cookie)), Seen::Posted) << i;
    // With a limit of 3, the fourth and fifth attempts get the limit text instead of being posted.
    EXPECT_EQ(classify(post(20004, "hi", cookie)), Seen::Limit);
    EXPECT_EQ(classify(post(20005, "hi", cookie)), Seen::Limit);
    // Refusals without a session do not count toward anything.
    EXPECT_EQ(classify(post(20005, "hi", "")), Seen::Neither);

    // Adding 86400 seconds moves the clock to the next day, where the count starts again and the
    // post is accepted.
    g_seconds += 24 * 3600;
    EXPECT_EQ(classify(post(20006, "hi", cookie)), Seen::Posted);

    const auto posts = site_.status().posts;
    // Seven rows: 3 posted, 2 over the limit, 1 refused without a session, and 1 posted the next
    // day.
    ASSERT_EQ(posts.size(), 7u);
    const PostResult expected[] = {PostResult::Posted, PostResult::Posted, PostResult::Posted,
                                   PostResult::Limit,  PostResult::Limit,  PostResult::Refused,
                                   PostResult::Posted};
    for (std::size_t i = 0; i < posts.size(); ++i) EXPECT_EQ(posts[i].outcome, expected[i]) << i;
}

TEST_F(SmallLimit, TheLimitBelongsToTheAccountNotToTheSession) {
    const std::string first = signIn();
    for (int i = 0; i < 3; ++i) ASSERT_EQ(classify(post(20001, "hi", first)), Seen::Posted);
    // A fresh session for the same account is still over the limit, so the count follows the
    // account.
    EXPECT_EQ(classify(post(20001, "hi", signIn())), Seen::Limit);
}

TEST_F(DefaultLimit, OneHundredAcceptedThenTheLimitText) {
    const std::string cookie = signIn();
    int accepted = 0;
    // Owners cycle through 25 ids (i % 25). The 100 accepted posts therefore hit the daily limit
    // as a total, not a count per owner.
    for (int i = 0; i < 100; ++i)
        accepted +=
            classify(post(20001 + i % 25, "第" + std::to_string(i), cookie)) == Seen::Posted;
    EXPECT_EQ(accepted, 100);
    auto res = post(20001, "one more", cookie);
    EXPECT_EQ(classify(res), Seen::Limit);
    // The limit reply must not contain the success text as well.
    EXPECT_EQ(text::find(res->body, kPosted), -1);
}

TEST_F(MessagePost, BadRequestsGetA4xxAndAreNotRecorded) {
    const std::string cookie = signIn();
    const std::string good = postBody(20001, "hi", site_.authorities().space);
    // Copies the good body and replaces the first occurrence of from; each case changes one thing.
    const auto replace = [&](const std::string& from, const std::string& to) {
        std::string body = good;
        body.replace(body.find(from), from.size(), to);
        return body;
    };
    // Covers a cut-short escape, escapes that do not decode as GBK, and missing fields. It also
    // covers a non-numeric or empty owner (400), an unknown owner (404), and a message of 66000
    // bytes (413). Finally it covers a wrong act, a missing act and an unknown path.
    struct Case {
        std::string path;
        std::string body;
        int status;
    } const cases[] = {
        {"/rest/writeMsgJs.aspx?act=add", replace("iptTxtcontentMSG=hi", "iptTxtcontentMSG=h%4"),
         400},
        {"/rest/writeMsgJs.aspx?act=add", replace("iptTxtcontentMSG=hi", "iptTxtcontentMSG=%B0%20"),
         400},
        {"/rest/writeMsgJs.aspx?act=add", replace("&replysort=0", ""), 400},
        {"/rest/writeMsgJs.aspx?act=add", replace("&iptTxtcontentName=iptTxtcontentMSG", ""), 400},
        {"/rest/writeMsgJs.aspx?act=add", replace("ParentUserID=20001", "ParentUserID=abc"), 400},
        {"/rest/writeMsgJs.aspx?act=add", replace("ParentUserID=20001", "ParentUserID="), 400},
        {"/rest/writeMsgJs.aspx?act=add", replace("ParentUserID=20001", "ParentUserID=99999"), 404},
        {"/rest/writeMsgJs.aspx?act=add",
         replace("iptTxtcontentMSG=hi", "iptTxtcontentMSG=" + std::string(66000, 'x')), 413},
        {"/rest/writeMsgJs.aspx?act=del", good, 404},
        {"/rest/writeMsgJs.aspx", good, 400},
        {"/rest/other.aspx?act=add", good, 404},
    };
    for (const auto& c : cases) {
        auto res =
            client(&Ports::community).Post(c.path.c_str(), {{"Cookie", cookie}}, c.body, kForm);
        ASSERT_TRUE(res) << c.path;
        EXPECT_EQ(res->status, c.status) << c.path << " " << c.body.substr(0, 80);
        EXPECT_EQ(text::find(res->body, kPosted), -1);
    }
    // No bad request leaves a row, not even a refused one.
    EXPECT_TRUE(site_.status().posts.empty());
}

}  // namespace
}  // namespace tavimo::demo::testing
