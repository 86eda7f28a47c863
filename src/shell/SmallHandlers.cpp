/*
 * Collects the handlers that belong to no workflow. The page view toggle resizes the window
 * according to its button caption. The stop handlers set the stop flags in the shared state for
 * the loops to act on. The link handlers build a page URL from the site profile and open it in the
 * browser.
 */
#include "shell/SmallHandlers.h"

#include "access/Recipes.h"
#include "text/Gbk.h"

namespace tavimo {

namespace {
// The maker's two own blogs on the blog host.
constexpr std::int32_t kMakersFirstUser = 10001;
constexpr std::int32_t kMakersSecondUser = 10002;
}  // namespace

void togglePageView(Context& c) {
    Window& w = c.window;
    if (w.caption(Unit::按钮_查看网页) == "查看网页"_gbk) {
        w.setCaption(Unit::按钮_查看网页, "隐藏网页"_gbk);
        w.setWindowWidth(989);
        w.setWindowHeight(700);
        return;
    }
    // A caption that is neither text changes nothing.
    if (w.caption(Unit::按钮_查看网页) == "隐藏网页"_gbk) {
        w.setCaption(Unit::按钮_查看网页, "查看网页"_gbk);
        w.setWindowWidth(666);
        w.setWindowHeight(353);
    }
}

void stopRoaming(Context& c) {
    // Only sets the flag and tells the person; this handler does not wait for the loop to stop.
    c.state.roamStopRequested = 1;
    c.window.messageBox("正在停止漫游，请稍后..........."_gbk);
}

void stopMessaging(Context& c) {
    c.state.messageStopRequested = 1;
    c.window.messageBox("正在停止留言，请稍后..........."_gbk);
}

std::string linkTarget(const SiteProfile& site, Unit unit) {
    switch (unit) {
        case Unit::图片框1:
            return site.url(Role::Maker, "/job");
        case Unit::图片框2:
            return site.url(Role::Maker, "/ad.html");
        case Unit::图片框3:
            return blogUrl(site, kMakersSecondUser);
        case Unit::图片框4:
            return site.url(Role::Maker, "/post/98.html");
        case Unit::图片框5:
            return blogUrl(site, kMakersFirstUser);
        case Unit::图片框6:
            return site.url(Role::Maker, "/");
        case Unit::图片框7:
            return site.url(Role::Maker, "/soft");
        case Unit::图片框8:
            return site.url(Role::Maker, "/docs.html");
        case Unit::标签_显示状态:
            return site.url(Role::Maker, "/soft");
        // Units without a link give an empty string, which openLink treats as nothing to open.
        default:
            return {};
    }
}

void openLink(Context& c, Unit unit) {
    // Resolved against c.site at every click, so hosts changed since the last click take effect.
    if (const std::string target = linkTarget(c.site, unit); !target.empty())
        c.desktop.openUrl(target);
}

}  // namespace tavimo
