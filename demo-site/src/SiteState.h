#pragma once
// Everything the demo site remembers: sessions, per-day message counts, blog visit counters and
// the record of what happened. Every server thread goes through one mutex.
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <utility>

#include "demo-site/DemoSite.h"
#include "demo-site/Seed.h"

namespace tavimo::demo {

class SiteState {
public:
    explicit SiteState(const DemoSiteOptions& options);

    // Records the attempt (account as typed); a new session token when name and password match.
    std::optional<std::string> signIn(std::string_view gbkAccount, std::string_view gbkPassword);
    // The account (UTF-8) of a live session; empty for none. After a redirected login the
    // session also needs its personal-space token.
    std::string accountOf(std::string_view token, std::string_view spaceToken) const;
    // The personal-space token of a live session, made at its first ask; empty for none.
    std::string spaceTokenOf(std::string_view token);
    // Ends the session (if any) and records the sign-out; returns the account it belonged to.
    std::string signOut(std::string_view token);

    void recordFriendPage(int page, std::string account, std::string referer);
    void recordTaskPage(std::string account, std::string referer);
    // Accepts, refuses (no account) or turns away at the daily limit, and records the post.
    PostResult post(std::string account, int ownerId, std::string message,
                    std::string messageBytes);
    // Counts a blog visit and records it; returns the blog's visit count.
    long visit(int blogId, std::string visitor);
    // The update file's bytes; records the fetch.
    std::string fetchVersionText();
    void setVersionText(std::string bytes);
    std::string versionText() const;

    Record snapshot() const;

    const std::string& account() const { return account_; }
    int userId() const { return userId_; }
    LoginAnswer loginAnswer() const { return loginAnswer_; }
    // The account's friends as the friend pages list them.
    std::span<const SeedUser> friends() const { return friends_; }
    // The users the check-in task page lists.
    std::span<const SeedUser> taskUsers() const { return taskUsers_; }

private:
    int today() const;  // the calendar day as yyyymmdd, local time

    const std::string account_;  // UTF-8
    const std::string accountGbk_;
    const std::string passwordGbk_;
    const int userId_;
    const int dailyLimit_;
    const LoginAnswer loginAnswer_;
    const std::span<const SeedUser> friends_;
    const std::span<const SeedUser> taskUsers_;
    const std::function<std::chrono::system_clock::time_point()> clock_;

    mutable std::mutex mutex_;
    std::mt19937_64 random_;
    std::string newToken();                                        // under the lock
    std::map<std::string, std::string, std::less<>> sessions_;     // token -> account
    std::map<std::string, std::string, std::less<>> spaceTokens_;  // token -> space token
    std::map<std::pair<std::string, int>, int> acceptedPerDay_;    // (account, day) -> posts
    std::map<int, long> visitCounts_;
    std::string versionText_;
    Record record_;
};

}  // namespace tavimo::demo
