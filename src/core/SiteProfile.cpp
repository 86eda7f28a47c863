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
    if (port.empty() || port.size() > 5) return false;
    for (const char c : port) {
        if (!isDigit(c)) return false;
    }
    int value = 0;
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
    for (std::size_t i = 0; i <= host.size(); ++i) {
        if (i == host.size() || host[i] == '.') {
            const std::string_view label = host.substr(labelStart, i - labelStart);
            if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') {
                return false;
            }
            labelStart = i + 1;
        } else if (isLetter(host[i]) || host[i] == '-') {
            numeric = false;
        } else if (!isDigit(host[i])) {
            return false;
        }
    }
    return !numeric || isValidIpv4(host);
}

bool isValidIpv6(std::string_view host) { return isIpv6Address(std::string(host)); }

}  // namespace

const std::string& SiteProfile::authority(Role role) const {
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

std::string& SiteProfile::authority(Role role) {
    return const_cast<std::string&>(std::as_const(*this).authority(role));
}

std::string SiteProfile::url(Role role, std::string_view path) const {
    return "http://" + authority(role) + std::string(path);
}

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

std::string_view hostOf(std::string_view authority) {
    if (!authority.empty() && authority.front() == '[') {
        const auto close = authority.find(']');
        return close == std::string_view::npos ? authority : authority.substr(0, close + 1);
    }
    return authority.substr(0, authority.find(':'));
}

bool isValidAuthority(std::string_view value) {
    const std::string_view host = hostOf(value);
    std::string_view rest = value.substr(host.size());
    if (!rest.empty()) {
        if (rest.front() != ':' || !isValidPort(rest.substr(1))) return false;
    }
    if (!host.empty() && host.front() == '[') {
        return host.size() > 2 && host.back() == ']' &&
               isValidIpv6(host.substr(1, host.size() - 2));
    }
    return isValidHostName(host);
}

bool isValidAuthority(Role role, std::string_view value) {
    // The check-in page's avatar marker takes the first four letters of the avatar host.
    return isValidAuthority(value) && (role != Role::Avatar || hostOf(value).size() >= 4);
}

}  // namespace tavimo
