#pragma once
// What the command line asks of this start: a daily run without a person (--auto), or the
// window for a person, perhaps on the demo site or with the preferences open. Read before the
// application object exists.
#include <QString>
#include <QStringList>

#include "core/SiteProfile.h"

namespace tavimo {

struct StartOptions {
    bool unattended = false;   // --auto
    bool demo = false;         // --demo: work the bundled demo site, inside this process
    bool preferences = false;  // --preferences: open the preferences once the window is up
    bool help = false;         // --help, -h
    bool version = false;      // --version
};

StartOptions parseStartOptions(int argc, char** argv);

// The options left once the application object has taken Qt's own (-platform and the like)
// that are none of ours: they are reported, and otherwise ignored.
QStringList unknownOptions(const QStringList& arguments);

// What a start that only asks about the program prints before it ends (the usage for --help,
// the version for --version); empty when the start asks for a run.
QString startOptionsAnswer(const StartOptions& options);

// An unattended run on a machine without a display (a timer, a server) draws off screen.
void drawOffscreenWithoutDisplay();

// The delay scale of a test run: TAVIMO_TIME_SCALE (0 < scale <= 1), honoured only when every
// host of the site is on this machine, so a run against the real site always keeps the
// shipped pacing. 1 otherwise.
double testTimeScale(const SiteProfile& site);

}  // namespace tavimo
