/*
 * Tells why the instance lock refused a start. It chooses AlreadyRunning when another process
 * holds the lock and NoInstanceLock otherwise, logs the reason, shows a box only to a person, and
 * returns the code as the exit status.
 */
#include "app/RefusedStart.h"

#include <QMessageBox>
#include <string>

#include "shell/AutoRun.h"

namespace tavimo {

int tellRefusedStart(const InstanceLock& lock, bool unattended, ActivityLog& log) {
    const AutoExit code = lock.state() == InstanceLock::State::HeldByAnother
                              ? AutoExit::AlreadyRunning
                              : AutoExit::NoInstanceLock;
    std::string refused(autoExitReason(code));
    // Only a lock that could not be taken adds its problem text; another running instance needs no
    // detail.
    if (code == AutoExit::NoInstanceLock) refused += "：" + lock.problemText();
    log.line(refused);
    if (!unattended)
        QMessageBox::warning(nullptr, QStringLiteral("Tavimo"), QString::fromStdString(refused));
    return static_cast<int>(code);
}

}  // namespace tavimo
