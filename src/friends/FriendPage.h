#pragma once
#include <string_view>
#include <vector>

#include "core/FriendEntry.h"

namespace tavimo {

// The friends listed on one friend page, in page order. An entry has the shape
//   ...id=678">Alice</a></p><p...
// the name is every byte between the ">" and the entry marker "</a></p><p" (kept as it
// stands: no entity decoding, no trimming), the id is the number after the last "id=" before
// that ">", with the byte right before the ">" (the link's closing quote) left out. A marker
// that begins before byte 10 of the page is not seen; an empty name adds nothing.
std::vector<FriendEntry> cutFriendEntries(std::string_view page);

}  // namespace tavimo
