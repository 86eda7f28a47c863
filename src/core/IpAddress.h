#pragma once
// Whether a host text is a literal IP address, by the system's own address parser
// (IpAddressPosix.cpp, IpAddressWindows.cpp).
#include <string>

namespace tavimo {

bool isIpv4Address(const std::string& text);
bool isIpv6Address(const std::string& text);

}  // namespace tavimo
