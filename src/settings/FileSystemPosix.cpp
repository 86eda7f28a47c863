#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "settings/FileSystem.h"

namespace tavimo::files {

namespace {

FileError fromErrno(int error) {
    switch (error) {
        case EACCES:
        case EPERM:
            return FileError::NoPermission;
        case EROFS:
            return FileError::ReadOnlyDisk;
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return FileError::DiskFull;
        case ENOENT:
        case ENOTDIR:
            return FileError::NoFolder;
        case EISDIR:
            return FileError::NotAFile;
        default:
            return FileError::Other;
    }
}

// ".config.ini.XXXXXX": hidden, beside the file, so the rename never crosses a file system.
std::string temporaryPrefix(const std::filesystem::path& path) {
    return "." + path.filename().string() + ".";
}
constexpr std::size_t kRandomLength = 6;  // mkostemp's "XXXXXX"

bool writeFully(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// A new temporary file, locked for as long as this write runs: the lock is how the clean-up
// of another write tells a live temporary file from one whose writer died (the system drops
// the lock with the process). -1 with errno set when none can be made.
int createLockedTemporary(const std::filesystem::path& path, std::string& name) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        name = (path.parent_path() / (temporaryPrefix(path) + "XXXXXX")).string();
        const int fd = ::mkostemp(name.data(), O_CLOEXEC);
        if (fd < 0) return -1;
        struct stat own {};
        // A clean-up may have taken it between its creation and the lock: then it has no
        // name any more, and a fresh one is made.
        if (::flock(fd, LOCK_EX) == 0 && ::fstat(fd, &own) == 0 && own.st_nlink > 0) return fd;
        ::close(fd);
    }
    errno = EAGAIN;
    return -1;
}

}  // namespace

std::optional<std::string> readAll(const std::filesystem::path& path, FileError& why) {
    // Without O_NONBLOCK, opening a FIFO waits for a writer that never comes, and a read from
    // one or from a device may never end: only a regular file is read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return std::string();  // no file there
        why = FileError::Unreadable;
        return std::nullopt;
    }
    struct stat info {};
    const bool known = ::fstat(fd, &info) == 0;
    if (!known || !S_ISREG(info.st_mode)) {
        why = known ? FileError::NotAFile : FileError::Unreadable;
        ::close(fd);
        return std::nullopt;
    }
    std::string content;
    char buffer[8192];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            why = FileError::Unreadable;
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        content.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return content;
}

FileError replace(const std::filesystem::path& path, std::string_view bytes) {
    struct stat old {};
    const mode_t mode = ::stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0600;
    std::string temp;
    const int fd = createLockedTemporary(path, temp);
    if (fd < 0) return fromErrno(errno);
    int error = 0;
    if (::fchmod(fd, mode) != 0 || !writeFully(fd, bytes) || ::fsync(fd) != 0) error = errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error == 0 && ::rename(temp.c_str(), path.c_str()) != 0) error = errno;
    if (error != 0) {
        ::unlink(temp.c_str());
        return fromErrno(error);
    }
    const std::string dir = path.parent_path().empty() ? "." : path.parent_path().string();
    if (const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dirFd >= 0) {
        ::fsync(dirFd);  // makes the rename itself durable; best effort
        ::close(dirFd);
    }
    return FileError::None;
}

void removeStaleTemporaries(const std::filesystem::path& path) {
    const std::string prefix = temporaryPrefix(path);
    std::error_code error;
    const std::filesystem::path dir = path.parent_path().empty() ? "." : path.parent_path();
    for (const auto& entry : std::filesystem::directory_iterator(dir, error)) {
        const std::string name = entry.path().filename().string();
        if (name.size() != prefix.size() + kRandomLength || name.rfind(prefix, 0) != 0) continue;
        if (!entry.is_regular_file(error) || entry.is_symlink(error)) continue;
        const int fd = ::open(entry.path().c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) continue;
        // Locked: its write is still running.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) ::unlink(entry.path().c_str());
        ::close(fd);
    }
}

bool canCreateFileIn(const std::filesystem::path& dir) {
    std::string probe = (dir / ".tavimo-probe.XXXXXX").string();
    const int fd = ::mkostemp(probe.data(), O_CLOEXEC);
    if (fd < 0) return false;
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

void createPrivateFolder(const std::filesystem::path& dir) {
    std::error_code error;
    std::filesystem::create_directories(dir.parent_path(), error);
    ::mkdir(dir.c_str(), 0700);
}

std::filesystem::path userConfigBase() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg != nullptr && xdg[0] == '/') return xdg;  // relative values are ignored, as XDG says
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home != nullptr ? home : "") / ".config";
}

FileError appendPrivate(const std::filesystem::path& path, std::string_view bytes) {
    // A regular file only: a link is not written through to its target, and a pipe or a device
    // put there must not hold the program up (a pipe without a reader opens with ENXIO).
    const int fd = ::open(
        path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (fd < 0) return errno == ELOOP || errno == ENXIO ? FileError::NotAFile : fromErrno(errno);
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        ::close(fd);
        return FileError::NotAFile;
    }
    const bool written = writeFully(fd, bytes);
    const int savedErrno = errno;
    ::close(fd);
    return written ? FileError::None : fromErrno(savedErrno);
}

std::filesystem::path userStateBase() {
    const char* xdg = std::getenv("XDG_STATE_HOME");
    if (xdg != nullptr && xdg[0] == '/') return xdg;  // relative values are ignored, as XDG says
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home != nullptr ? home : "") / ".local" / "state";
}

std::tm localTime(std::time_t seconds) {
    std::tm local{};
    ::localtime_r(&seconds, &local);
    return local;
}

}  // namespace tavimo::files
