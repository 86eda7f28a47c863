#pragma once
// The link pictures and the status line: each opens a page of the maker's in the browser.
#include <string>

#include "core/Context.h"

namespace tavimo {

// The page a picture or the status line opens; empty for other units.
std::string linkTarget(const SiteProfile& site, Unit unit);
void openLink(Context& context, Unit unit);

}  // namespace tavimo
