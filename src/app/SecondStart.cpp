/*
 * Answers a start that did not get the instance lock. If the lock cannot be made, or the start is
 * unattended, it refuses at once. Otherwise it asks the running Tavimo, over the socket beside the
 * lock, to show its window. The exit status is the AutoExit code as an int, or 0 when the other
 * window was shown.
 */
#include "app/SecondStart.h"

#include <QMessageBox>
#include <string>

#include "platform/system/Activation.h"
#include "shell/AutoRun.h"

namespace tavimo {

namespace {

// The same text goes to the log and, only for a person, to a warning box with no parent, because
// no window of this start exists yet.
int refuse(AutoExit code, std::string refused, bool unattended, ActivityLog& log) {
    log.line(refused);
    if (!unattended)
        QMessageBox::warning(nullptr, QStringLiteral("Tavimo"), QString::fromStdString(refused));
    return static_cast<int>(code);
}

}  // namespace

std::filesystem::path activationSocket(const InstanceLock& lock) {
    // A lock at /x/y/tavimo.lock gives /x/y/tavimo.socket: only the lock's directory is used,
    // never its file name.
    return lock.path().parent_path() / "tavimo.socket";
}

int answerSecondStart(const InstanceLock& lock, bool unattended, ActivityLog& log) {
    if (lock.state() == InstanceLock::State::CannotMake) {
        return refuse(AutoExit::NoInstanceLock,
                      std::string(autoExitReason(AutoExit::NoInstanceLock)) + "：" +
                          lock.problemText(),
                      unattended, log);
    }
    const std::string running(autoExitReason(AutoExit::AlreadyRunning));
    // A daily run never takes over a person's window.
    if (unattended) return refuse(AutoExit::AlreadyRunning, running, unattended, log);
    // NoAnswer breaks out of the switch to the plain already-running refusal below.
    switch (askToShow(QString::fromStdString(activationSocket(lock).string()))) {
        case Activation::Shown:
            log.line("Tavimo 已在运行：显示了它的窗口");
            // This start ends successfully, since the other Tavimo's window is now showing.
            return 0;
        case Activation::OffScreen:
            return refuse(AutoExit::AlreadyRunning,
                          running + "：它在后台运行（多半是每天的自动运行），窗口不在这块屏幕上；"
                                    "请等它结束后再启动",
                          unattended, log);
        case Activation::NoAnswer:
            break;
    }
    return refuse(AutoExit::AlreadyRunning, running, unattended, log);
}

}  // namespace tavimo
