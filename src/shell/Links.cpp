/*
 * Maps each link picture and the status line to a page URL built from the site profile, and opens
 * it in the desktop browser; any other unit yields an empty target and nothing opens.
 */
#include "shell/Links.h"

#include "access/Recipes.h"

namespace tavimo {

namespace {
// The maker's two own blogs on the blog host.
constexpr std::int32_t kMakersFirstUser = 10001;
constexpr std::int32_t kMakersSecondUser = 10002;
}  // namespace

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
        // Units without a link fall here; openLink takes the empty string as nothing to open.
        default:
            return {};
    }
}

void openLink(Context& c, Unit unit) {
    // The target is built from c.site at every click, so hosts the program has swapped in apply to
    // the next click.
    if (const std::string target = linkTarget(c.site, unit); !target.empty())
        c.desktop.openUrl(target);
}

}  // namespace tavimo
