#pragma once
#include "shell/Context.h"

namespace tavimo {

// The click of 按钮_登陆: its caption says whether this click logs in or out.
void loginOrLogout(Context& context);

}  // namespace tavimo
