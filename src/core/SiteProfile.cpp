#include "core/SiteProfile.h"

#include <charconv>
#include <string>
#include <utility>

#include "core/IpAddress.h"

namespace tavimo {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// A port of 1..65535 in plain digits.
bool isValidPort(std::string_view port) {
    // The length cap keeps from_chars within int and leaves the range to the last line: "65536"
    // passes the digit loop and fails there, "00080" reads as 80 and is accepted, and "0" is
    // refused.
    if (port.empty() || port.size() > 5) return false;
    for (const char c : port) {
        if (!isDigit(c)) return false;
    }
    int value = 0;
    // The text here is one to five digits, so the conversion cannot fail and its result is not
    // checked.
    std::from_chars(port.data(), port.data() + port.size(), value);
    return value >= 1 && value <= 65535;
}

bool isValidIpv4(std::string_view host) { return isIpv4Address(std::string(host)); }

// Dot-separated labels of letters, digits and "-", none empty, none starting or ending
// with "-". A name made of digits and dots only must be an IPv4 address.
bool isValidHostName(std::string_view host) {
    if (host.empty() || host.size() > 253) return false;
    bool numeric = true;
    std::size_t labelStart = 0;
    // The loop runs one step past the end so the last label is checked too; a trailing dot or ".."
    // leaves an empty label and fails.
    for (std::size_t i = 0; i <= host.size(); ++i) {
        if (i == host.size() || host[i] == '.') {
            const std::string_view label = host.substr(labelStart, i - labelStart);
            if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') {
                return false;
            }
            labelStart = i + 1;
        } else if (isLetter(host[i]) || host[i] == '-') {
            // numeric stays true only while no letter or "-" has been seen; any byte other than a
            // letter, digit, "-" or "." (such as "_", ":" or "[") ends the check with false.
            numeric = false;
        } else if (!isDigit(host[i])) {
            return false;
        }
    }
    return !numeric || isValidIpv4(host);
}

bool isValidIpv6(std::string_view host) { return isIpv6Address(std::string(host)); }

// The host part of an authority ("[::1]" of "[::1]:80", "localhost" of "localhost:80").
std::string_view hostOf(std::string_view authority) {
    // With a leading "[" the host runs through the first "]". With no "]" the whole text is
    // returned, and isValidAuthority then refuses it because it cannot end in "]".
    if (!authority.empty() && authority.front() == '[') {
        const auto close = authority.find(']');
        return close == std::string_view::npos ? authority : authority.substr(0, close + 1);
    }
    // Otherwise the host ends at the first ":", or is the whole text when there is none:
    // "localhost:80" gives "localhost", and "a:b:c" gives "a" and leaves ":b:c" for the port
    // check.
    return authority.substr(0, authority.find(':'));
}

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        const char c = text[i];
        if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != prefix[i])
            return false;
    }
    return true;
}

}  // namespace

std::string SiteAddress::authority() const {
    // Port 0 means none was given, so no ":0" is written.
    return port == 0 ? host : host + ":" + std::to_string(port);
}

std::string SiteAddress::origin() const {
    return (scheme == Scheme::Https ? "https://" : "http://") + authority();
}

// An http address is written without its scheme because a bare authority already parses as http.
std::string SiteAddress::text() const { return scheme == Scheme::Https ? origin() : authority(); }

int SiteAddress::effectivePort() const {
    if (port != 0) return port;
    return scheme == Scheme::Https ? 443 : 80;
}

bool isValidAuthority(std::string_view value) {
    // Whatever follows the host must be ":" plus a valid port: "[::1]:80" passes, while "[::1]x",
    // "host:" and "host:0" fail.
    const std::string_view host = hostOf(value);
    std::string_view rest = value.substr(host.size());
    if (!rest.empty()) {
        if (rest.front() != ':' || !isValidPort(rest.substr(1))) return false;
    }
    if (!host.empty() && host.front() == '[') {
        // The size check refuses "[]"; only the text between the brackets is tested as IPv6.
        return host.size() > 2 && host.back() == ']' &&
               isValidIpv6(host.substr(1, host.size() - 2));
    }
    // An empty value reaches here with an empty host and fails the first check of isValidHostName.
    return isValidHostName(host);
}

std::optional<SiteAddress> parseSiteAddress(std::string_view value) {
    SiteAddress address;
    if (startsWithNoCase(value, "https://")) {
        address.scheme = Scheme::Https;
        value.remove_prefix(8);
    } else if (startsWithNoCase(value, "http://")) {
        value.remove_prefix(7);
    }
    if (!isValidAuthority(value)) return std::nullopt;
    address.host = std::string(hostOf(value));
    if (value.size() > address.host.size()) {
        const std::string_view port = value.substr(address.host.size() + 1);
        std::from_chars(port.data(), port.data() + port.size(), address.port);
    }
    return address;
}

// The avatar length counts the bytes of the host as stored, dots and brackets included, so "[::1]"
// (five bytes) passes and "a.b" (three) does not.
std::optional<SiteAddress> parseSiteAddress(Role role, std::string_view value) {
    auto address = parseSiteAddress(value);
    // The check-in page's avatar marker takes the first four letters of the avatar host.
    if (address && role == Role::Avatar && address->host.size() < 4) return std::nullopt;
    return address;
}

// Role::Maker breaks out to the final return, and so does any value outside the enumerators.
const SiteAddress& SiteProfile::address(Role role) const {
    switch (role) {
        case Role::SignIn:
            return signIn;
        case Role::Space:
            return space;
        case Role::Blog:
            return blog;
        case Role::Community:
            return community;
        case Role::SignOut:
            return signOut;
        case Role::Avatar:
            return avatar;
        case Role::Maker:
            break;
    }
    return maker;
}

SiteAddress& SiteProfile::address(Role role) {
    // The non-const form reuses the const switch. The const_cast only removes the const that
    // std::as_const added, because this overload is called on a non-const object.
    return const_cast<SiteAddress&>(std::as_const(*this).address(role));
}

std::string SiteProfile::url(Role role, std::string_view path) const {
    return address(role).origin() + std::string(path);
}

// Same shape as address(): Maker and any unlisted value get the maker's key.
std::string_view siteKey(Role role) {
    switch (role) {
        case Role::SignIn:
            return "登录主机";
        case Role::Space:
            return "空间主机";
        case Role::Blog:
            return "博客主机";
        case Role::Community:
            return "社区主机";
        case Role::SignOut:
            return "退出主机";
        case Role::Avatar:
            return "头像主机";
        case Role::Maker:
            break;
    }
    return "作者主机";
}

}  // namespace tavimo
