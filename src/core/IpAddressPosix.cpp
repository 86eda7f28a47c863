/*
 * Checks a literal address by letting inet_pton parse it; only a return of 1 counts as valid.
 */
#include <arpa/inet.h>

#include "core/IpAddress.h"

namespace tavimo {

bool isIpv4Address(const std::string& text) {
    in_addr address{};
    return ::inet_pton(AF_INET, text.c_str(), &address) == 1;
}

bool isIpv6Address(const std::string& text) {
    in6_addr address{};
    return ::inet_pton(AF_INET6, text.c_str(), &address) == 1;
}

}  // namespace tavimo
