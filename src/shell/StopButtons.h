#pragma once
// The two stop buttons: each asks its loop to end after the current friend.
#include "core/Context.h"

namespace tavimo {

void stopRoaming(Context& context);
void stopMessaging(Context& context);

}  // namespace tavimo
