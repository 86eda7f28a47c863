#pragma once
// The daily run without a person (`tavimo --auto`): once the window-created sequence is done,
// it clicks through the window's own handlers as a person would: the login with the saved
// account and password (the harvest comes with it), the messaging and roaming when a message
// text is saved, the check-in roaming, the sign-out. The site sees what a person's run sends.
#include <string_view>

#include "core/ActivityLog.h"
#include "shell/Program.h"
#include "shell/UnattendedWindow.h"

namespace tavimo {

// The exit status of an unattended run.
enum class AutoExit : int {
    Done = 0,
    NoSavedLogin = 2,    // no saved account, or no password in the keyring for it
    LoginRefused = 3,    // the site did not accept the saved account and password
    NetworkFailure = 4,  // the sign-in host did not answer, or answered with an error status
    AlreadyRunning = 5,  // another Tavimo of this user is running
    Interrupted = 6,     // the window was closed before the run ended
    NoInstanceLock = 7,  // the lock that keeps one Tavimo per user cannot be made
    NotAllReached = 8,   // the day ran, but not all of it reached the site (blogs, pages)
};

// One line that says why a run ended so (UTF-8).
std::string_view autoExitReason(AutoExit code);

// Why a run with a saved account has no password when no keyring answers at all.
inline constexpr std::string_view kNoKeyring =
    "没有可用的系统密钥环，读不到保存的密码：请安装并启用桌面的密钥环（如 gnome-keyring），"
    "或把它解锁，再在窗口中登录一次";

class AutoRun {
public:
    // `program` must work on a window that `seen` is part of.
    AutoRun(Program& program, UnattendedWindow& seen, ActivityLog& log)
        : m_program(program), m_seen(seen), m_log(log) {}

    // Runs after the window-created sequence; the window is closed when it returns. The day's
    // summary is the last line of the log.
    AutoExit run();

    // A person stops the day from the desktop (the tray): as the stop buttons do, the running
    // phase ends after the current friend; no later phase starts, and the run signs out.
    void requestStop();
    bool running() const { return m_running; }

private:
    AutoExit steps();
    // Ends with `code`; `why` says more than the code's own reason when given.
    AutoExit end(AutoExit code, std::string_view why = {});

    Program& m_program;
    UnattendedWindow& m_seen;
    ActivityLog& m_log;
    bool m_running = false;
    bool m_stopRequested = false;
};

}  // namespace tavimo
