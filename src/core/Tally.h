#pragma once
// What the runs of this program reached at the site, counted as they happen: the blogs the
// page view showed (and those it could not, with why), the posts and the site's verdicts, the
// check-in users. The daily run's summary and the note on unopened blogs read it.
#include <map>
#include <string>

#include "core/Window.h"

namespace tavimo {

struct Tally {
    int blogsOpened = 0;
    std::map<std::string, int> blogsNotOpened;  // why (UTF-8) -> how many
    int postsAccepted = 0;
    int postsNotConfirmed = 0;
    bool dailyLimitReached = false;
    int checkinUsers = 0;
    int pagesNotRead = 0;  // friend pages or the check-in page the site answered with an error

    int blogsNotOpenedCount() const;
    // "没有应答 2，证书不受信任 1" (UTF-8).
    std::string whyNotOpened() const;
};

// Why a page counts as not opened (UTF-8): the view's own reason, or that it was still loading.
std::string notOpenedBecause(const PageOutcome& outcome);

// After a blog's visit: whether the page view showed it, counted. A page still loading at the
// end of its time counts as not opened: the site has not seen the visit.
void countBlogVisit(Window& window, Tally& tally);

// The day in one line (UTF-8): blogs opened and not, posts accepted, not confirmed and the
// daily limit, check-in users, pages the site failed to give.
std::string daySummary(const Tally& tally);

}  // namespace tavimo
