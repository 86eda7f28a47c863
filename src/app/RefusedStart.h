#pragma once
// A start that cannot have the instance lock: another Tavimo of this user holds it, or the
// lock cannot be made at all. Told in the log, and in a box to a person.
#include "core/ActivityLog.h"
#include "settings/InstanceLock.h"

namespace tavimo {

// Tells why this start ends, and gives its exit status.
int tellRefusedStart(const InstanceLock& lock, bool unattended, ActivityLog& log);

}  // namespace tavimo
