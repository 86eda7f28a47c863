#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "settings/InstanceLock.h"

namespace tavimo {

namespace {

constexpr const char* kLockName = "tavimo.lock";

LockProblem fromErrno(int error) {
    switch (error) {
        case EACCES:
        case EPERM:
            return LockProblem::NoPermission;
        case EROFS:
            return LockProblem::ReadOnlyDisk;
        case ENOSPC:
        case EDQUOT:
            return LockProblem::DiskFull;
        case ELOOP:
            return LockProblem::Link;
        case ENOTDIR:
            return LockProblem::NotAFolder;
        case EISDIR:
        case ENXIO:
            return LockProblem::NotAFile;
        default:
            return LockProblem::Other;
    }
}

// The system's own words, where the problem has no name of its own.
std::string detailOf(LockProblem problem, int error) {
    return problem == LockProblem::Other ? std::strerror(error) : "";
}

// Opened as a folder without following a link; -1 with errno set otherwise.
int openFolder(const std::filesystem::path& dir) {
    return ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// Why `dir` could not be opened as a folder (`error`: the errno of that open).
LockProblem folderProblem(const std::filesystem::path& dir, int error) {
    struct stat there {};
    if (::lstat(dir.c_str(), &there) != 0) return fromErrno(error);
    if (S_ISLNK(there.st_mode)) return LockProblem::Link;
    return S_ISDIR(there.st_mode) ? fromErrno(error) : LockProblem::NotAFolder;
}

// $XDG_RUNTIME_DIR, opened, when it is an absolute path to a folder (not a link) of this
// user's that no one else may enter: a relative one would depend on the working folder, and
// in another user's folder that user could remove the lock. -1 otherwise.
int privateRuntimeFolder(std::filesystem::path& dir) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime == nullptr || runtime[0] != '/') return -1;
    const int fd = openFolder(runtime);
    if (fd < 0) return -1;
    struct stat folder {};
    if (::fstat(fd, &folder) != 0 || folder.st_uid != ::geteuid() || (folder.st_mode & 077) != 0) {
        ::close(fd);
        return -1;
    }
    dir = runtime;
    return fd;
}

// $XDG_CACHE_HOME, else the home folder's .cache (HOME, else the user's entry in the user
// database); empty when none is an absolute path.
std::filesystem::path cacheBase() {
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    if (xdg != nullptr && xdg[0] == '/') return xdg;
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') return std::filesystem::path(home) / ".cache";
    passwd entry{};
    passwd* found = nullptr;
    char buffer[4096];
    if (::getpwuid_r(::geteuid(), &entry, buffer, sizeof buffer, &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr && found->pw_dir[0] == '/') {
        return std::filesystem::path(found->pw_dir) / ".cache";
    }
    return {};
}

}  // namespace

void InstanceLock::take() {
    std::filesystem::path dir;
    int dirFd = privateRuntimeFolder(dir);
    if (dirFd < 0) {
        const std::filesystem::path base = cacheBase();
        if (base.empty()) return cannotMake(LockProblem::NoFolder, {});
        dir = base / "Tavimo";
        std::error_code ignored;
        std::filesystem::create_directories(base, ignored);
        if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
            const int error = errno;
            return cannotMake(fromErrno(error), dir, detailOf(fromErrno(error), error));
        }
        dirFd = openFolder(dir);
        if (dirFd < 0) {
            const int error = errno;
            const LockProblem problem = folderProblem(dir, error);
            return cannotMake(problem, dir, detailOf(problem, error));
        }
        struct stat folder {};
        if (::fstat(dirFd, &folder) != 0 || folder.st_uid != ::geteuid()) {
            ::close(dirFd);
            return cannotMake(LockProblem::OtherOwner, dir);
        }
        // Our own folder, opened to others by someone: closed again.
        if ((folder.st_mode & 077) != 0 && ::fchmod(dirFd, 0700) != 0) {
            const int error = errno;
            ::close(dirFd);
            return cannotMake(fromErrno(error), dir, detailOf(fromErrno(error), error));
        }
    }
    m_path = dir / kLockName;
    // Read-only: an existing lock file works even on a disk that has become read-only or full.
    // Never passed on to the programs this one starts (a browser would hold it after the end).
    const int fd =
        ::openat(dirFd, kLockName,
                 O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
    const int openError = errno;
    ::close(dirFd);
    if (fd < 0) {
        const LockProblem problem = fromErrno(openError);
        const bool aboutTheFolder = problem == LockProblem::NoPermission ||
                                    problem == LockProblem::ReadOnlyDisk ||
                                    problem == LockProblem::DiskFull;
        return cannotMake(problem, aboutTheFolder ? dir : m_path, detailOf(problem, openError));
    }
    struct stat file {};
    if (::fstat(fd, &file) != 0 || !S_ISREG(file.st_mode)) {
        ::close(fd);
        return cannotMake(LockProblem::NotAFile, m_path);
    }
    // The lock file stays when the program ends: removing it could let a start that opened it
    // just before lock a file no longer there, beside one that makes a new one.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK) {
            m_state = State::HeldByAnother;
            return;
        }
        return cannotMake(LockProblem::Other, m_path, std::strerror(error));
    }
    m_handle = fd;
    m_state = State::Held;
}

InstanceLock::~InstanceLock() {
    if (m_state == State::Held) ::close(static_cast<int>(m_handle));
}

}  // namespace tavimo
