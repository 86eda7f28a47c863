#pragma once
#include "core/Context.h"

namespace tavimo {

// Logs in with the account and password of the edit boxes and remembers them; true when the
// site accepted them (the caller goes on into the friend harvest).
bool login(Context& context);

// The status line of a login the site answered with an error status (4xx, 5xx).
Text loginErrorStatusText(int status);

// Signs out at the site, shrinks the window, says goodbye and closes the window.
void logout(Context& context);

}  // namespace tavimo
