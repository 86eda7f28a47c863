// New hosts from the preferences: what starts afterwards uses them, a running workflow keeps
// the hosts it started with.
#include <gtest/gtest.h>

#include "support/Harness.h"
#include "support/Pages.h"

namespace tavimo::test {
namespace {

SiteProfile otherSite() {
    SiteProfile site;
    site.signIn = *parseSiteAddress("login.example:1");
    site.community = *parseSiteAddress("talk.example:4");
    site.blog = *parseSiteAddress("https://blog.example:3");
    return site;
}

// Logged in with two friends listed, messaging ticked and a message typed.
void loggedInWithTwoFriendsAndAMessage(Harness& h) {
    h.site.respond = [](const SentRequest& r) -> std::optional<std::string> {
        if (r.url.find("myfriend.html?page=1") != std::string::npos)
            return friendPage({{"f1", 101}, {"f2", 102}}, false);
        return std::string("ok");
    };
    h.login();
    h.window.tick();
    h.window.type(Unit::编辑框_留言内容, "hi");
}

TEST(SiteChange, TheNextLoginGoesToTheNewSignInHost) {
    Harness h;
    h.program->changeSite(otherSite());
    h.login();
    ASSERT_FALSE(h.site.sent.empty());
    EXPECT_EQ(h.site.sent.front().url.rfind("http://login.example:1/login.aspx", 0), 0u);
}

TEST(SiteChange, ARunningRoamingKeepsItsHostsUntilItEnds) {
    Harness h;
    loggedInWithTwoFriendsAndAMessage(h);
    // Inside the first friend's 40 s on the blog, as a press of OK in the preferences would.
    h.window.at(h.window.now() + 20000, [&] { h.program->changeSite(otherSite()); });
    h.window.click(Unit::按钮_开始留言);

    const auto posts = h.site.sentTo("writeMsgJs");
    ASSERT_EQ(posts.size(), 2u);
    for (const auto& post : posts) EXPECT_EQ(post.url.rfind("http://127.0.0.1:18084/", 0), 0u);
    EXPECT_TRUE(h.window.linesStartingWith("navigate https://blog.example:3/").empty());
    EXPECT_EQ(h.program->context().site.signIn.text(), "login.example:1")
        << "in place once it ended";
}

TEST(SiteChange, ANestedClickDoesNotBringTheNewHostsIntoTheRun) {
    Harness h;
    loggedInWithTwoFriendsAndAMessage(h);
    const long long start = h.window.now();
    h.window.at(start + 10000, [&] { h.program->changeSite(otherSite()); });
    // A click on 隐藏网页 runs its handler inside the roaming's wait and returns to it.
    h.window.at(start + 20000, [&] { h.window.click(Unit::按钮_查看网页); });
    h.window.click(Unit::按钮_开始留言);
    const auto visits = h.window.linesStartingWith("navigate http://127.0.0.1:18083/");
    EXPECT_EQ(visits.size(), 4u) << "both friends, both phases, on the old blog host";
    EXPECT_TRUE(h.window.linesStartingWith("navigate https://blog.example:3/").empty());
}

}  // namespace
}  // namespace tavimo::test
