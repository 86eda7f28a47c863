#pragma once
// The hosts of the site and of the maker, by role. Each is an address: a scheme, a host and
// an optional port; every URL the program builds for a role is its origin + path.
#include <optional>
#include <string>
#include <string_view>

namespace tavimo {

enum class Role { SignIn, Space, Blog, Community, SignOut, Avatar, Maker };

enum class Scheme { Http, Https };

// One role's address, as a settings value gives it: "host[:port]" is http,
// "https://host[:port]" (or "http://host[:port]") names the scheme.
struct SiteAddress {
    Scheme scheme = Scheme::Http;
    std::string host;  // a name, an IPv4 address or a bracketed IPv6 address ("[::1]")
    int port = 0;      // 0: none given, the scheme's own (80 or 443)

    // "host" or "host:port".
    std::string authority() const;
    // "http://" or "https://" + the authority.
    std::string origin() const;
    // The value as the settings file keeps it: the authority alone for http, the origin for
    // https.
    std::string text() const;
    // The port a connection goes to: the given one, else 80 or 443.
    int effectivePort() const;

    bool operator==(const SiteAddress&) const = default;
};

// Reads a settings value; nullopt when it is malformed: a scheme other than http or https,
// a path, a user, a blank or any other stray character, a port outside 1..65535. The host is
// a name of letters, digits, "-" and ".", an IPv4 address or a bracketed IPv6 address.
std::optional<SiteAddress> parseSiteAddress(std::string_view value);
// The same for one role's value: the avatar host also needs at least four letters of host.
std::optional<SiteAddress> parseSiteAddress(Role role, std::string_view value);

// Whether a value is a plain authority, host[:port], with no scheme.
bool isValidAuthority(std::string_view value);

struct SiteProfile {
    SiteAddress signIn{Scheme::Http, "127.0.0.1", 18081};
    SiteAddress space{Scheme::Http, "127.0.0.1", 18082};
    SiteAddress blog{Scheme::Http, "127.0.0.1", 18083};
    SiteAddress community{Scheme::Http, "127.0.0.1", 18084};
    SiteAddress signOut{Scheme::Http, "127.0.0.1", 18085};
    // At least four letters of host name: the check-in page's avatar marker is built from them.
    SiteAddress avatar{Scheme::Http, "localhost", 18086};
    SiteAddress maker{Scheme::Http, "127.0.0.1", 18087};

    const SiteAddress& address(Role role) const;
    SiteAddress& address(Role role);

    // The role's origin + path (path starts with "/").
    std::string url(Role role, std::string_view path) const;
};

// The settings file's key for a role in section "站点" (UTF-8), e.g. "登录主机".
std::string_view siteKey(Role role);

}  // namespace tavimo
