/*
 * Checks the site-address model through its public functions. Each Role maps to a settings key and
 * to a SiteAddress, which SiteProfile stores and turns into URLs. parseSiteAddress reads settings
 * text back into an address, and isValidAuthority decides which host-and-port strings are
 * accepted. Addresses are set through the writable reference that SiteProfile::address returns and
 * read back through url() and text(), so text() must always parse back to the same address. A port
 * of 0 stands for the scheme's default and is left out of rendered origins.
 */
#include <gtest/gtest.h>

#include "core/SiteProfile.h"

namespace tavimo {
namespace {

// Every role is written first and read back afterwards, so two roles that shared storage would
// show up here as a later write in the second loop.
TEST(SiteProfile, EachRoleHasItsOwnAddressKeyAndUrl) {
    struct Case {
        Role role;
        std::string_view key;
        SiteAddress address;
        std::string origin;
    };
    const Case cases[] = {
        {Role::SignIn,
         "登录主机",
         {Scheme::Http, "signin.example", 81},
         "http://signin.example:81"},
        {Role::Space, "空间主机", {Scheme::Https, "space.example", 0}, "https://space.example"},
        {Role::Blog, "博客主机", {Scheme::Http, "blog.example", 83}, "http://blog.example:83"},
        {Role::Community, "社区主机", {Scheme::Https, "community", 84}, "https://community:84"},
        {Role::SignOut, "退出主机", {Scheme::Http, "signout", 85}, "http://signout:85"},
        {Role::Avatar, "头像主机", {Scheme::Http, "avatar.example", 0}, "http://avatar.example"},
        {Role::Maker, "作者主机", {Scheme::Https, "[::1]", 87}, "https://[::1]:87"},
    };
    SiteProfile profile;
    // address(role) returns a writable reference, and assigning through it is how a profile is
    // configured.
    for (const auto& c : cases) profile.address(c.role) = c.address;
    for (const auto& c : cases) {
        EXPECT_EQ(siteKey(c.role), c.key);
        EXPECT_EQ(profile.address(c.role), c.address) << c.key;
        // url() joins the origin and the given path with nothing in between, so the expected value
        // is the origin followed by the path.
        EXPECT_EQ(profile.url(c.role, "/soft/updata.txt"), c.origin + "/soft/updata.txt");
    }
}

TEST(SiteProfile, DefaultsAreValidAddressesOfTheDemoSite) {
    const SiteProfile profile;
    EXPECT_EQ(profile.url(Role::Blog, "/12345"), "http://127.0.0.1:18083/12345");
    for (const Role role : {Role::SignIn, Role::Space, Role::Blog, Role::Community, Role::SignOut,
                            Role::Avatar, Role::Maker}) {
        const SiteAddress& address = profile.address(role);
        // Each default's text() must parse back, under its own role, to the same address. This
        // also shows that every default passes its role's own checks, such as the Avatar host
        // length below.
        EXPECT_EQ(parseSiteAddress(role, address.text()), address) << siteKey(role);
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

TEST(SiteProfile, AValueMayNameItsScheme) {
    struct Case {
        std::string_view value;
        std::optional<SiteAddress> address;
        std::string_view text;  // as the settings file keeps it
    };
    const Case cases[] = {
        {"x:1", SiteAddress{Scheme::Http, "x", 1}, "x:1"},
        {"localhost", SiteAddress{Scheme::Http, "localhost", 0}, "localhost"},
        {"http://x:1", SiteAddress{Scheme::Http, "x", 1}, "x:1"},
        {"https://blog.example", SiteAddress{Scheme::Https, "blog.example", 0},
         "https://blog.example"},
        {"https://127.0.0.1:8443", SiteAddress{Scheme::Https, "127.0.0.1", 8443},
         "https://127.0.0.1:8443"},
        {"HTTPS://[::1]:9", SiteAddress{Scheme::Https, "[::1]", 9}, "https://[::1]:9"},
        {"https://", std::nullopt, ""},
        {"https://x/", std::nullopt, ""},
        {"https://x:1/path", std::nullopt, ""},
        {"https:x", std::nullopt, ""},
        {"https:/x", std::nullopt, ""},
        {"ftp://x", std::nullopt, ""},
        {"https://https://x", std::nullopt, ""},
        {" https://x", std::nullopt, ""},
        {"https://user@x", std::nullopt, ""},
        {"https://x:0", std::nullopt, ""},
        {"https://x:65536", std::nullopt, ""},
    };
    for (const auto& c : cases) {
        const auto address = parseSiteAddress(c.value);
        EXPECT_EQ(address, c.address) << c.value;
        // text() is compared only when parsing succeeded; the nullopt rows carry an empty text
        // that is never checked.
        if (address) EXPECT_EQ(address->text(), c.text) << c.value;
    }
}

TEST(SiteProfile, TheSchemeDecidesTheDefaultPort) {
    // effectivePort replaces a stored 0 with 80 or 443 according to the scheme, while authority()
    // leaves out a port of 0 entirely.
    EXPECT_EQ((SiteAddress{Scheme::Http, "x", 0}).effectivePort(), 80);
    EXPECT_EQ((SiteAddress{Scheme::Https, "x", 0}).effectivePort(), 443);
    EXPECT_EQ((SiteAddress{Scheme::Https, "x", 8443}).effectivePort(), 8443);
    EXPECT_EQ((SiteAddress{Scheme::Https, "x", 0}).authority(), "x");
}

TEST(SiteProfile, TheAvatarHostNeedsFourLettersForThePageMarker) {
    // Only the Avatar role sets a length rule: a four-character host passes with or without a
    // scheme, and "abc" fails even under https. The same "abc:1" is accepted for Blog.
    EXPECT_TRUE(parseSiteAddress(Role::Avatar, "abcd:1"));
    EXPECT_TRUE(parseSiteAddress(Role::Avatar, "https://abcd"));
    EXPECT_FALSE(parseSiteAddress(Role::Avatar, "abc:1"));
    EXPECT_FALSE(parseSiteAddress(Role::Avatar, "https://abc:1"));
    EXPECT_TRUE(parseSiteAddress(Role::Blog, "abc:1"));
}

}  // namespace
}  // namespace tavimo
