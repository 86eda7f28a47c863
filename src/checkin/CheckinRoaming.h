#pragma once
#include "core/Context.h"

namespace tavimo {

// The click of 按钮_随机漫游: list the users of the check-in task page and visit their blogs.
void roamCheckinUsers(Context& context);

}  // namespace tavimo
