#pragma once
// One Tavimo per user. A start that cannot have the instance lock: when another Tavimo holds
// it, a person's start shows that one's window and ends; a daily run's start, or one whose
// lock cannot be made at all, is refused with the reason, in the log and to a person in a box.
#include <filesystem>

#include "core/ActivityLog.h"
#include "settings/InstanceLock.h"

namespace tavimo {

// Where the running Tavimo listens for a second start: beside its lock.
std::filesystem::path activationSocket(const InstanceLock& lock);

// Deals with a start that did not get the lock, and gives its exit status.
int answerSecondStart(const InstanceLock& lock, bool unattended, ActivityLog& log);

}  // namespace tavimo
