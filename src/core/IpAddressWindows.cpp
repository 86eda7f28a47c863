#include <winsock2.h>
#include <ws2tcpip.h>

#include "core/IpAddress.h"

namespace tavimo {

// inet_pton only parses: it needs no WSAStartup.
bool isIpv4Address(const std::string& text) {
    IN_ADDR address{};
    return ::inet_pton(AF_INET, text.c_str(), &address) == 1;
}

bool isIpv6Address(const std::string& text) {
    IN6_ADDR address{};
    return ::inet_pton(AF_INET6, text.c_str(), &address) == 1;
}

}  // namespace tavimo
