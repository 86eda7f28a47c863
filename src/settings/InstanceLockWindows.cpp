#include <windows.h>

#include <string>

#include "settings/FileSystem.h"
#include "settings/InstanceLock.h"

namespace tavimo {

namespace {

LockProblem fromLastError(DWORD error) {
    switch (error) {
        case ERROR_ACCESS_DENIED:
            return LockProblem::NoPermission;
        case ERROR_WRITE_PROTECT:
            return LockProblem::ReadOnlyDisk;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return LockProblem::DiskFull;
        case ERROR_PATH_NOT_FOUND:
        case ERROR_DIRECTORY:
            return LockProblem::NotAFolder;
        default:
            return LockProblem::Other;
    }
}

}  // namespace

// A folder under the user's profile is this user's alone by its inherited permissions.
void InstanceLock::take() {
    const std::filesystem::path dir = files::userStateBase() / "Tavimo";
    std::error_code ignored;
    std::filesystem::create_directories(dir, ignored);
    m_path = dir / "tavimo.lock";
    // Opened without sharing, it is the lock: another open fails while this one is held, and
    // the system closes it with the process.
    const HANDLE file = ::CreateFileW(m_path.c_str(), GENERIC_READ, 0, nullptr, OPEN_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        if (error == ERROR_SHARING_VIOLATION) {
            m_state = State::HeldByAnother;
            return;
        }
        const LockProblem problem = fromLastError(error);
        return cannotMake(problem, problem == LockProblem::Other ? m_path : dir,
                          problem == LockProblem::Other ? "error " + std::to_string(error) : "");
    }
    m_handle = reinterpret_cast<std::intptr_t>(file);
    m_state = State::Held;
}

InstanceLock::~InstanceLock() {
    if (m_state == State::Held) ::CloseHandle(reinterpret_cast<HANDLE>(m_handle));
}

}  // namespace tavimo
