#pragma once
#include "core/Context.h"

namespace tavimo {

// Ends the program on a signal (a systemd stop, a log-out, a shut-down, Ctrl+C) as a closed
// window ends it: a waiting run unwinds and keeps what it keeps on a close. After a login it
// signs out first, as 注销 would, since no one is left to click it: the window lets that page
// load, within its bound, before it closes.
void endOnSignal(Context& context);

}  // namespace tavimo
