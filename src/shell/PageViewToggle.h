#pragma once
// 按钮_查看网页: hides or shows the page view by resizing the window; its caption is the state.
#include "core/Context.h"

namespace tavimo {

void togglePageView(Context& context);

}  // namespace tavimo
