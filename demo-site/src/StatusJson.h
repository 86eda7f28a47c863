#pragma once
// The status port's JSON (UTF-8): one array per kind of event, in the order they happened.
#include <string>

#include "demo-site/DemoSite.h"

namespace tavimo::demo {

std::string toJson(const Record& record);

}  // namespace tavimo::demo
