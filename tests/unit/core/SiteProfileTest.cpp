#include <gtest/gtest.h>

#include "core/SiteProfile.h"

namespace tavimo {
namespace {

TEST(SiteProfile, EachRoleHasItsOwnAuthorityKeyAndUrl) {
    struct Case {
        Role role;
        std::string_view key;
        std::string authority;
    };
    const Case cases[] = {
        {Role::SignIn, "登录主机", "signin.example:81"},
        {Role::Space, "空间主机", "space.example:82"},
        {Role::Blog, "博客主机", "blog.example:83"},
        {Role::Community, "社区主机", "community:84"},
        {Role::SignOut, "退出主机", "signout:85"},
        {Role::Avatar, "头像主机", "avatar.example"},
        {Role::Maker, "作者主机", "[::1]:87"},
    };
    SiteProfile profile;
    for (const auto& c : cases) profile.authority(c.role) = c.authority;
    for (const auto& c : cases) {
        EXPECT_EQ(siteKey(c.role), c.key);
        EXPECT_EQ(profile.authority(c.role), c.authority) << c.key;
        EXPECT_EQ(profile.url(c.role, "/soft/updata.txt"),
                  "http://" + c.authority + "/soft/updata.txt");
    }
}

TEST(SiteProfile, DefaultsAreValidAuthoritiesOfTheDemoSite) {
    const SiteProfile profile;
    EXPECT_EQ(profile.url(Role::Blog, "/12345"), "http://127.0.0.1:18083/12345");
    for (const Role role : {Role::SignIn, Role::Space, Role::Blog, Role::Community, Role::SignOut,
                            Role::Avatar, Role::Maker}) {
        EXPECT_TRUE(isValidAuthority(role, profile.authority(role))) << siteKey(role);
    }
}

TEST(SiteProfile, OnlyAPlainHostAndPortIsAnAuthority) {
    const std::pair<std::string_view, bool> cases[] = {
        {"127.0.0.1:18081", true},
        {"localhost", true},
        {"blog.sina.com.cn", true},
        {"my-host.example:65535", true},
        {"x:1", true},
        {"[::1]:8080", true},
        {"[2001:db8::7]", true},
        {"", false},
        {"http://x:1", false},
        {"x:1/path", false},
        {"x?q", false},
        {"x#f", false},
        {"user@x", false},
        {"a b:1", false},
        {" x", false},
        {"x:99999", false},
        {"x:0", false},
        {"x:", false},
        {"x:8a", false},
        {":80", false},
        {"x:1:2", false},
        {"-x.example", false},
        {"x..example", false},
        {"x.example.", false},
        {"under_score", false},
        {"999.1.1.1", false},
        {"1.2.3", false},
        {"[::1", false},
        {"[]", false},
        {"[zz::1]:80", false},
        {"[::1]x", false},
        {"::1", false},
        {"主机", false},
    };
    for (const auto& [value, valid] : cases) EXPECT_EQ(isValidAuthority(value), valid) << value;
}

TEST(SiteProfile, TheAvatarHostNeedsFourLettersForThePageMarker) {
    EXPECT_TRUE(isValidAuthority(Role::Avatar, "abcd:1"));
    EXPECT_FALSE(isValidAuthority(Role::Avatar, "abc:1"));
    EXPECT_TRUE(isValidAuthority(Role::Blog, "abc:1"));
}

}  // namespace
}  // namespace tavimo
