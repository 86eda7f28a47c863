#pragma once
// A short message to the person through the desktop's notification service (the freedesktop
// one on the session bus), as programs that work unattended say they are done. Where no such
// service runs, nothing happens.
#include <QString>

namespace tavimo {

// Returns whether a notification service took it.
bool notifyDesktop(const QString& title, const QString& body);

}  // namespace tavimo
