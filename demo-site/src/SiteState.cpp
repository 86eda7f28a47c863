/*
 * Keeps the site's changing state behind one mutex: sessions keyed by random tokens, space tokens
 * per session, post counts per account and day, visit counters per blog, the update-file text, and
 * a Record of events that snapshot copies out. Credentials are compared as GBK bytes against the
 * configured account and password, which are converted once at construction. A session itself
 * stores the UTF-8 account. Under RedirectToSpace, accountOf names an account only when the
 * request also presents the space token that spaceTokenOf handed out, and signOut removes both
 * tokens.
 */
#include "SiteState.h"

#include <algorithm>
#include <ctime>

#include "text/Gbk.h"

namespace tavimo::demo {

namespace {

// The first `count` users of a seed list; a negative count keeps them all.
std::span<const SeedUser> firstOf(std::span<const SeedUser> users, int count) {
    // A larger count is clamped to the list size, so asking for 30 on a 25-entry list keeps 25.
    if (count < 0) return users;
    return users.first(std::min<std::size_t>(static_cast<std::size_t>(count), users.size()));
}

}  // namespace

SiteState::SiteState(const DemoSiteOptions& options)
    : account_(options.account),
      accountGbk_(utf8ToGbk(options.account)),
      passwordGbk_(utf8ToGbk(options.password)),
      userId_(options.userId),
      dailyLimit_(options.dailyLimit),
      loginAnswer_(options.loginAnswer),
      friends_(firstOf(seedFriends(), options.friendCount)),
      taskUsers_(firstOf(seedTaskUsers(), options.taskUserCount)),
      clock_(options.clock ? options.clock : [] { return std::chrono::system_clock::now(); }),
      random_(std::random_device{}()),
      versionText_(options.versionText) {}

std::optional<std::string> SiteState::signIn(std::string_view gbkAccount,
                                             std::string_view gbkPassword) {
    // Only const members are read, so the comparison happens before locking. A failed attempt is
    // still recorded, with the typed account decoded to UTF-8.
    const bool ok = gbkAccount == accountGbk_ && gbkPassword == passwordGbk_;
    std::lock_guard lock(mutex_);
    record_.logins.push_back({gbkToUtf8(gbkAccount), ok});
    if (!ok) return std::nullopt;
    // newToken draws from random_, which is shared, so it must run under the lock.
    std::string token = newToken();
    sessions_.emplace(token, account_);
    return token;
}

std::string SiteState::newToken() {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string token;
    // Two 64-bit draws, each written as 16 hex digits starting from the lowest nibble, give a
    // 32-character token.
    for (int part = 0; part < 2; ++part) {
        auto bits = random_();
        for (int i = 0; i < 16; ++i, bits >>= 4) token += kHex[bits & 0xF];
    }
    return token;
}

std::string SiteState::accountOf(std::string_view token, std::string_view spaceToken) const {
    std::lock_guard lock(mutex_);
    const auto it = sessions_.find(token);
    if (it == sessions_.end()) return {};
    // Only under RedirectToSpace must the space token match as well; in the other modes the
    // sign-in token alone is enough.
    if (loginAnswer_ == LoginAnswer::RedirectToSpace) {
        const auto space = spaceTokens_.find(token);
        if (space == spaceTokens_.end() || space->second != spaceToken) return {};
    }
    return it->second;
}

std::string SiteState::spaceTokenOf(std::string_view token) {
    std::lock_guard lock(mutex_);
    if (!sessions_.contains(token)) return {};
    const auto it = spaceTokens_.find(token);
    // Repeated asks return the same space token, so later visits set the same cookie value.
    if (it != spaceTokens_.end()) return it->second;
    std::string spaceToken = newToken();
    spaceTokens_.emplace(std::string(token), spaceToken);
    return spaceToken;
}

std::string SiteState::signOut(std::string_view token) {
    std::lock_guard lock(mutex_);
    std::string account;
    if (const auto it = sessions_.find(token); it != sessions_.end()) {
        account = it->second;
        // The space token is erased by key first, because erasing the session invalidates
        // it->first.
        spaceTokens_.erase(it->first);
        sessions_.erase(it);
    }
    // A sign-out is recorded even when no session matched, with an empty account.
    record_.signOuts.push_back({account});
    return account;
}

void SiteState::recordFriendPage(int page, std::string account, std::string referer) {
    std::lock_guard lock(mutex_);
    record_.friendPages.push_back({page, std::move(account), std::move(referer)});
}

void SiteState::recordTaskPage(std::string account, std::string referer) {
    std::lock_guard lock(mutex_);
    record_.taskPages.push_back({std::move(account), std::move(referer)});
}

PostResult SiteState::post(std::string account, int ownerId, std::string message,
                           std::string messageBytes) {
    // The day is read before locking. Counts are kept per (account, day), and an empty account is
    // refused without touching any count. With dailyLimit_ 3, the fourth post on one day returns
    // Limit, and a new day starts again at 0.
    const int day = today();
    std::lock_guard lock(mutex_);
    PostResult result = PostResult::Refused;
    if (!account.empty()) {
        int& accepted = acceptedPerDay_[{account, day}];
        if (accepted >= dailyLimit_) {
            result = PostResult::Limit;
        } else {
            ++accepted;
            result = PostResult::Posted;
        }
    }
    record_.posts.push_back(
        {std::move(account), ownerId, std::move(message), std::move(messageBytes), result});
    return result;
}

long SiteState::visit(int blogId, std::string visitor) {
    std::lock_guard lock(mutex_);
    record_.visits.push_back({blogId, std::move(visitor)});
    // Counts start at 0 per blog and the returned value already includes this visit, so a blog's
    // first visit returns 1.
    return ++visitCounts_[blogId];
}

std::string SiteState::fetchVersionText() {
    std::lock_guard lock(mutex_);
    record_.updateChecks.push_back({versionText_});
    return versionText_;
}

void SiteState::setVersionText(std::string bytes) {
    std::lock_guard lock(mutex_);
    versionText_ = std::move(bytes);
}

std::string SiteState::versionText() const {
    std::lock_guard lock(mutex_);
    return versionText_;
}

Record SiteState::snapshot() const {
    std::lock_guard lock(mutex_);
    // A copy is returned so the caller can use it after the lock is released.
    return record_;
}

int SiteState::today() const {
    const std::time_t now = std::chrono::system_clock::to_time_t(clock_());
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900 and tm_mon from 0, hence the corrections; the yyyymmdd number
    // changes exactly when the local calendar day does.
    return (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
}

}  // namespace tavimo::demo
