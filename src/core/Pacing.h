#pragma once
// The fixed pacing of the workflows, in milliseconds. The site credits a visit to a blog
// only after it has been shown for a while.
namespace tavimo::pacing {

inline constexpr int kBlogVisit = 40000;
inline constexpr int kAfterPost = 3000;
inline constexpr int kAfterDailyLimit = 2000;
inline constexpr int kBetweenFriendPages = 10;
inline constexpr int kBeforeTaskPage = 5000;
inline constexpr int kBeforeCheckinRoaming = 3000;

}  // namespace tavimo::pacing
