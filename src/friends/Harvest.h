#pragma once
#include "core/Context.h"

namespace tavimo {

// Some sites show the paging link on every page; the harvest stops at this many pages
// or at a page that repeats the one before it.
inline constexpr int kMaxFriendPages = 1000;

// Reads the account's friend list, page by page, into 列表框_好友列表.
void harvestFriends(Context& context);

}  // namespace tavimo
