#pragma once
// The hosts of the site and of the maker, by role. Each is an authority ("host:port");
// every URL the program builds is "http://" + authority + path.
#include <string>
#include <string_view>

namespace tavimo {

enum class Role { SignIn, Space, Blog, Community, SignOut, Avatar, Maker };

struct SiteProfile {
    std::string signIn = "127.0.0.1:18081";
    std::string space = "127.0.0.1:18082";
    std::string blog = "127.0.0.1:18083";
    std::string community = "127.0.0.1:18084";
    std::string signOut = "127.0.0.1:18085";
    // At least four letters of host name: the check-in page's avatar marker is built from them.
    std::string avatar = "localhost:18086";
    std::string maker = "127.0.0.1:18087";

    const std::string& authority(Role role) const;
    std::string& authority(Role role);

    // "http://" + the role's authority + path (path starts with "/").
    std::string url(Role role, std::string_view path) const;
};

// The settings file's key for a role in section "站点" (UTF-8), e.g. "登录主机".
std::string_view siteKey(Role role);

// Whether a value is a plain authority: host[:port] with no scheme, path, blank or other
// stray character. The host is a name of letters, digits, "-" and ".", an IPv4 address or a
// bracketed IPv6 address; the port 1..65535. A malformed value falls back to the default.
bool isValidAuthority(std::string_view value);

// The same for one role's value: the avatar host also needs at least four letters of host.
bool isValidAuthority(Role role, std::string_view value);

// The host part of an authority ("[::1]" of "[::1]:80", "localhost" of "localhost:80").
std::string_view hostOf(std::string_view authority);

}  // namespace tavimo
