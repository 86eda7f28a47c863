#pragma once
#include "core/Context.h"

namespace tavimo {

// Tells the user about settings writes that failed since the last call: once per run that
// settings are not being saved (which file, why), and once that an older file's plain-text
// password could not be removed from it. One message box for both; nothing when all went
// through. Called only when no handler or workflow runs (tellHeldBackNotes), so the box never
// stops the login, the harvest or a run halfway.
void tellWriteProblems(Context& context);

}  // namespace tavimo
