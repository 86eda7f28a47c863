#pragma once
#include "core/Context.h"

namespace tavimo {

// Compares the installed version text with the maker's update file and offers the
// maker's download page when they differ.
void checkForUpdate(Context& context);

}  // namespace tavimo
