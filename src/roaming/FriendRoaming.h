#pragma once
#include "core/Context.h"

namespace tavimo {

// The click of 按钮_开始留言: visit and post from the start position on, save the advanced
// start position, then visit every friend's blog once more.
void roamAndMessageFriends(Context& context);

}  // namespace tavimo
