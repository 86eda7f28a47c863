#pragma once
// The handlers that belong to no workflow: the page view toggle, the stop buttons, the links.
#include <string>

#include "core/Context.h"

namespace tavimo {

void togglePageView(Context& context);
void stopRoaming(Context& context);
void stopMessaging(Context& context);

// The page a picture or the status line opens; empty for other units.
std::string linkTarget(const SiteProfile& site, Unit unit);
void openLink(Context& context, Unit unit);

}  // namespace tavimo
