/*
 * Derives totals and UTF-8 text from a Tally by summing and listing the per-reason map of unopened
 * blogs. countBlogVisit files each visit either as opened or under the reason that
 * notOpenedBecause gives.
 */
#include "core/Tally.h"

namespace tavimo {

int Tally::blogsNotOpenedCount() const {
    int count = 0;
    for (const auto& [why, times] : blogsNotOpened) count += times;
    return count;
}

std::string Tally::whyNotOpened() const {
    std::string text;
    for (const auto& [why, times] : blogsNotOpened) {
        // std::map keeps the reasons in the byte order of their UTF-8 text, so the list follows
        // that order, not frequency: {"A":2,"B":1} gives "A 2，B 1".
        if (!text.empty()) text += "，";
        text += why + " " + std::to_string(times);
    }
    return text;
}

std::string notOpenedBecause(const PageOutcome& outcome) {
    // A page still loading wins over any reason text; a failure with an empty reason falls back to
    // a general one.
    if (outcome.state == PageOutcome::State::Loading) return "到时仍未打开";
    return outcome.reason.empty() ? "未能打开" : outcome.reason;
}

void countBlogVisit(Window& window, Tally& tally) {
    const PageOutcome outcome = window.pageOutcome();
    if (outcome.state == PageOutcome::State::Loaded) {
        ++tally.blogsOpened;
    } else {
        // operator[] starts a new reason at 0, so its first failure makes it 1.
        ++tally.blogsNotOpened[notOpenedBecause(outcome)];
    }
}

std::string daySummary(const Tally& tally) {
    std::string line = "今日小结：打开博客 " + std::to_string(tally.blogsOpened) + " 个";
    // The unopened count and its reasons appear only when at least one blog failed.
    if (const int failed = tally.blogsNotOpenedCount(); failed > 0)
        line += "，未能打开 " + std::to_string(failed) + " 个（" + tally.whyNotOpened() + "）";
    line += "；留言成功 " + std::to_string(tally.postsAccepted) + " 条";
    if (tally.postsNotConfirmed > 0)
        line += "，网站未确认 " + std::to_string(tally.postsNotConfirmed) + " 条";
    if (tally.dailyLimitReached) line += "，已到每天 100 条的上限";
    line += "；打卡用户 " + std::to_string(tally.checkinUsers) + " 个";
    if (tally.pagesNotRead > 0)
        line += "；网站出错、没能读取的页面 " + std::to_string(tally.pagesNotRead) + " 个";
    return line;
}

}  // namespace tavimo
