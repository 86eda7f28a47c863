#pragma once
// The demo site's fixed users. Names are UTF-8 here and GBK on the wire; a name stands in the
// page markup exactly as written (the "&amp;" one is already markup).
#include <span>
#include <string_view>

namespace tavimo::demo {

struct SeedUser {
    int id;
    std::string_view name;
};

inline constexpr int kFriendsPerPage = 10;

// The account's friends in page order: pages of kFriendsPerPage, the last one shorter.
std::span<const SeedUser> seedFriends();
// The users the check-in task page lists, in page order (one of them twice).
std::span<const SeedUser> seedTaskUsers();
// The maker's two fixed users, whose blogs the program links to.
std::span<const SeedUser> seedFixedUsers();

// Number of friend pages that hold entries.
int friendPageCount();

// The name of a user who has a blog (friend, task user, fixed user); empty when unknown.
// The account's own blog is known to the site separately (it depends on the options).
std::string_view seedUserName(int id);

}  // namespace tavimo::demo
