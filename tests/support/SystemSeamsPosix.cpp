/*
 * POSIX forms of the test seams: permission bits, a forked child running as an unprivileged user,
 * the file-size resource limit, FIFOs, flock and setenv. runWithoutWriteAccess,
 * runWithFileSizeLimit and ScopedEnv put back what they change.
 */
#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>

#include "support/SystemSeams.h"

namespace tavimo::test {

bool systemIsPosix() { return true; }

namespace {

constexpr uid_t kNobody = 65534;

bool dropToNobody() {
    // Groups and gid are dropped before uid, because after setuid the process could no longer
    // change them.
    return ::setgroups(0, nullptr) == 0 && ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0;
}

// The scenario's result comes back through a pipe; the child never returns into the test.
std::optional<std::string> runInUnprivilegedChild(const std::function<std::string()>& scenario) {
    int channel[2];
    if (::pipe(channel) != 0) return std::nullopt;
    const pid_t child = ::fork();
    if (child < 0) return std::nullopt;
    // In the child, exit code 2 means the drop failed and 3 means a write failed. The parent turns
    // either into nothing.
    if (child == 0) {
        ::close(channel[0]);
        if (!dropToNobody()) ::_exit(2);
        const std::string result = scenario();
        for (std::size_t done = 0; done < result.size();) {
            const ssize_t n = ::write(channel[1], result.data() + done, result.size() - done);
            if (n <= 0) ::_exit(3);
            done += static_cast<std::size_t>(n);
        }
        ::_exit(0);
    }
    ::close(channel[1]);
    // The parent's write end is already closed, so read sees end-of-file once the child exits.
    std::string result;
    char buffer[4096];
    // Reading to the end before waitpid keeps a result larger than the pipe buffer from blocking
    // the child.
    for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;) result.append(buffer, n);
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // An empty string from a clean exit is still a result, unlike a failed or killed child.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return result;
}

}  // namespace

std::optional<std::string> runWithoutWriteAccess(const std::filesystem::path& dir,
                                                 const std::function<std::string()>& scenario) {
    namespace fs = std::filesystem;
    const fs::perms before = fs::status(dir).permissions();
    // r-x for owner, group and others: every write bit is cleared, and the folder stays readable
    // and searchable.
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                             fs::perms::group_exec | fs::perms::others_read |
                             fs::perms::others_exec);
    const std::optional<std::string> result =
        ::geteuid() == 0 ? runInUnprivilegedChild(scenario) : std::optional(scenario());
    fs::permissions(dir, before);
    return result;
}

bool runWithFileSizeLimit(long bytes, const std::function<void()>& action) {
    rlimit saved{};
    if (::getrlimit(RLIMIT_FSIZE, &saved) != 0) return false;
    // Ignoring SIGXFSZ makes a write past the limit fail with EFBIG instead of killing the test
    // process.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered, and the saved pair is put back afterwards.
    small.rlim_cur = static_cast<rlim_t>(bytes);
    ::setrlimit(RLIMIT_FSIZE, &small);
    action();
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    return true;
}

bool makeFifo(const std::filesystem::path& path) { return ::mkfifo(path.c_str(), 0600) == 0; }

HeldLikeARunningWrite::HeldLikeARunningWrite(const std::filesystem::path& path)
    : m_handle(::open(path.c_str(), O_RDWR | O_CLOEXEC)) {
    // Blocks until the exclusive lock is granted; the destructor's close releases it. A failed
    // open leaves -1 and takes no lock.
    if (m_handle >= 0) ::flock(static_cast<int>(m_handle), LOCK_EX);
}

HeldLikeARunningWrite::~HeldLikeARunningWrite() {
    if (m_handle >= 0) ::close(static_cast<int>(m_handle));
}

ScopedEnv::ScopedEnv(const char* name, const std::optional<std::string>& value) : m_name(name) {
    // Copied into a string, because setenv may invalidate the pointer that getenv returned.
    if (const char* old = std::getenv(name)) m_old = old;
    if (value) {
        ::setenv(name, value->c_str(), 1);
    } else {
        ::unsetenv(name);
    }
}

ScopedEnv::~ScopedEnv() {
    if (m_old) {
        ::setenv(m_name, m_old->c_str(), 1);
    } else {
        ::unsetenv(m_name);
    }
}

}  // namespace tavimo::test
