#pragma once
// One Tavimo at a time per user: a file held locked while the program runs, in a folder that is
// this user's alone, so that neither the working folder nor another user decides where it is or
// whether it holds. The system drops the lock with the process: one left by a program that died
// is no obstacle. Where no lock can be made, the start is refused with the reason: running
// unguarded could log the account in twice and post its messages twice.
//
// The folder: $XDG_RUNTIME_DIR when it is an absolute path to a folder of this user's with no
// access for anyone else (not a link); otherwise this user's own $XDG_CACHE_HOME/Tavimo
// (~/.cache/Tavimo), made owner-only. On Windows, %LOCALAPPDATA%\Tavimo.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace tavimo {

// Why the lock cannot be made, in the terms the person is told.
enum class LockProblem {
    None,
    NoFolder,      // no home folder to keep it in
    NotAFolder,    // something else stands where its folder should be
    Link,          // a link stands where its folder or file should be
    OtherOwner,    // its folder belongs to another user
    NoPermission,  // its folder may not be written
    ReadOnlyDisk,  // the file system is read-only
    DiskFull,      // no room left
    NotAFile,      // something other than a file stands where the lock file should be
    Other,
};

class InstanceLock {
public:
    enum class State { Held, HeldByAnother, CannotMake };

    // Takes the lock, without waiting.
    InstanceLock();
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    State state() const { return m_state; }
    LockProblem problem() const { return m_problem; }
    // Which folder or file and why, for the person (UTF-8); empty unless CannotMake.
    std::string problemText() const;
    // The lock file; empty when no folder was found for it.
    const std::filesystem::path& path() const { return m_path; }

private:
    void take();
    void cannotMake(LockProblem problem, std::filesystem::path where, std::string detail = {});

    State m_state = State::CannotMake;
    LockProblem m_problem = LockProblem::None;
    std::filesystem::path m_path;
    std::filesystem::path m_where;  // the folder or file the problem is about
    std::string m_detail;           // the system's own words for an unexpected failure
    std::intptr_t m_handle = -1;
};

}  // namespace tavimo
