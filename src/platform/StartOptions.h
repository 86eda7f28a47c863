#pragma once
// What the command line asks of this start: a daily run without a person (--auto), or the
// window for a person. Read before the application object exists.
#include "core/SiteProfile.h"

namespace tavimo {

struct StartOptions {
    bool unattended = false;  // --auto
};

StartOptions parseStartOptions(int argc, char** argv);

// An unattended run on a machine without a display (a timer, a server) draws off screen.
void drawOffscreenWithoutDisplay();

// The delay scale of a test run: TAVIMO_TIME_SCALE (0 < scale <= 1), honoured only when every
// host of the site is on this machine, so a run against the real site always keeps the
// shipped pacing. 1 otherwise.
double testTimeScale(const SiteProfile& site);

}  // namespace tavimo
