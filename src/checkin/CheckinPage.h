#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "core/FriendEntry.h"
#include "core/SiteProfile.h"

namespace tavimo {

// The text that opens a listed user's avatar picture on the check-in page: "src='", the avatar
// host's scheme and "://", and the first four bytes of its host name ("localhost:18086" ->
// "src='http://loca", 16 bytes; "https://localhost" -> "src='https://loca"). A host name
// shorter than four bytes is taken whole ("abc:1" -> "src='http://abc"); the port never
// counts, and a bracketed IPv6 address keeps its bracket ("[::1]:80" -> "[::1").
std::string avatarMarker(const SiteAddress& avatar);

// The users listed on the check-in task page, one entry per avatar marker in page order (the
// same user twice gives two entries). Each entry's id is the number after the last "id=" before
// the last "<dd><a href=" before the marker, with the byte right before "<dd><a href=" left
// out; its text is that id in decimal. A marker that begins within the first 16 bytes is not
// seen, and each later search skips the previous marker and the byte after it. A marker with
// no "<dd><a href=", or no "id=" before that, adds no entry.
std::vector<FriendEntry> cutCheckinEntries(std::string_view page, std::string_view avatarMarker);

}  // namespace tavimo
