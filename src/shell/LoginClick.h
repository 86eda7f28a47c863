#pragma once
#include "core/Context.h"

namespace tavimo {

// The click of 按钮_登陆: its caption says whether this click logs in or out. A login that
// the site accepted goes straight on into the friend harvest.
void loginOrLogout(Context& context);

}  // namespace tavimo
