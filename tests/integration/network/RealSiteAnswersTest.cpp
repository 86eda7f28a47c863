// Answers a real site gives that the demo site only gives behind a flag: a login that
// redirects to the personal space, which opens a second session there, and a login address
// that redirects to itself. And what a person types beyond GBK, on its way to the site.
#include <gtest/gtest.h>

#include <QTest>

#include "access/Recipes.h"
#include "integration/support/ProgramRig.h"

namespace tavimo::test {
namespace {

demo::DemoSiteOptions answering(demo::LoginAnswer answer, int friends = -1) {
    demo::DemoSiteOptions options;
    options.loginAnswer = answer;
    options.friendCount = friends;
    return options;
}

int friendId(ProgramRig& rig, int row) {
    return rig.window().listValue(row);
}

int creditedVisits(const demo::Record& record, int blogId) {
    int n = 0;
    for (const auto& v : record.visits) n += v.blogId == blogId && v.visitor == "demo";
    return n;
}

TEST(RealSiteAnswers, HarvestThroughALoginThatRedirectsToThePersonalSpace) {
    ProgramRig rig(0.001, answering(demo::LoginAnswer::RedirectToSpace));
    rig.login();
    EXPECT_EQ(rig.status(), "提取完毕,共提取到25个好友.");
    const demo::Record record = rig.site().status();
    ASSERT_EQ(record.friendPages.size(), 3u);
    // The friend pages answer as the account only with the cookies of both hops.
    for (const auto& page : record.friendPages) EXPECT_EQ(page.account, "demo") << page.page;

    // The page view carries both cookies as well: its visit is credited.
    const int blog = friendId(rig, 0);
    rig.window().navigate(blogUrl(rig.program().context().site, blog));
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return creditedVisits(rig.site().status(), blog) == 1; }, 20000));
}

TEST(RealSiteAnswers, ALoginThatRedirectsForeverIsAFailedLogin) {
    ProgramRig rig(0.001, answering(demo::LoginAnswer::RedirectLoop));
    rig.login();
    EXPECT_EQ(rig.status(), "登录失败,网络无响应！");
    EXPECT_EQ(rig.saved("帐号"), "");
    EXPECT_TRUE(rig.site().status().friendPages.empty());
}

// "€" goes as GBK's 0x80, a CJK character as its two bytes, an emoji and a character GBK
// lacks as character references: what a browser sends from the site's own GBK form.
TEST(RealSiteAnswers, TypedCharactersReachTheSiteAsABrowserSendsThem) {
    ProgramRig rig(0.001, answering(demo::LoginAnswer::Page, 1));
    rig.login();
    ASSERT_EQ(rig.status(), "提取完毕,共提取到1个好友.");
    rig.tick("选择框_留言");
    rig.type("编辑框_留言内容", "€中😀㐀");
    rig.click("按钮_开始留言");
    const auto posts = rig.site().status().posts;
    ASSERT_EQ(posts.size(), 1u) << rig.status() << (rig.boxes.empty() ? "" : rig.boxes.back());
    EXPECT_EQ(posts[0].messageBytes, "\x80\xD6\xD0&#128512;&#13312;");
    EXPECT_EQ(posts[0].message, "€中&#128512;&#13312;");
}

}  // namespace
}  // namespace tavimo::test
