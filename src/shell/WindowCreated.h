#pragma once
#include <functional>

#include "core/Context.h"

namespace tavimo {

// Runs once the main window exists: the maker's page in the page view, the remembered
// values in their boxes, the local version text, the update check. The keyring answers in
// the background; `passwordKnown` runs once it has (at once when there is nothing to ask).
void runWindowCreated(Context& context, std::function<void()> passwordKnown = {});

}  // namespace tavimo
