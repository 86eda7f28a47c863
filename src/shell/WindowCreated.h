#pragma once
#include "core/Context.h"

namespace tavimo {

// Runs once the main window exists: the maker's page in the page view, the remembered
// values in their boxes, the local version text, the update check.
void runWindowCreated(Context& context);

}  // namespace tavimo
