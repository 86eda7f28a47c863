#include "settings/ActivityLogFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace tavimo {

namespace {

std::filesystem::path userStateBase() {
    const char* xdg = std::getenv("XDG_STATE_HOME");
    if (xdg != nullptr && xdg[0] == '/') return xdg;  // relative values are ignored, as XDG says
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home != nullptr ? home : "") / ".local" / "state";
}

// One event, one line: a status or a box text may carry line breaks or other control bytes.
std::string oneLine(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (const char c : utf8) out += static_cast<unsigned char>(c) < 0x20 ? ' ' : c;
    return out;
}

bool writeAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

ActivityLogFile::ActivityLogFile(std::filesystem::path file, Options options)
    : m_file(std::move(file)), m_options(std::move(options)) {
    if (!m_options.clock) m_options.clock = [] { return std::chrono::system_clock::now(); };
    std::error_code error;
    std::filesystem::create_directories(m_file.parent_path().parent_path(), error);
    // Owner only: the log names the account and quotes the message text.
    ::mkdir(m_file.parent_path().c_str(), 0700);
}

std::filesystem::path ActivityLogFile::defaultPath() {
    return userStateBase() / "Tavimo" / "activity.log";
}

std::string ActivityLogFile::stamp(std::chrono::system_clock::time_point when) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm local{};
    ::localtime_r(&seconds, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

void ActivityLogFile::line(std::string_view utf8) {
    const std::string stamped = stamp(m_options.clock()) + "  " + oneLine(utf8) + "\n";
    if (m_options.echo != nullptr) {
        std::fputs(stamped.c_str(), m_options.echo);
        std::fflush(m_options.echo);
    }
    if (!append(stamped) && !m_toldUnwritable) {
        // Said once, on stderr: the program goes on without its log.
        m_toldUnwritable = true;
        std::fprintf(stderr, "Tavimo: cannot write the activity log %s: %s\n", m_file.c_str(),
                     std::strerror(errno));
    }
}

// Opened for each line: another instance or an editor may have moved or rewritten the file.
bool ActivityLogFile::append(const std::string& stamped) {
    rotateIfFull(stamped.size());
    const int fd = ::open(m_file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    const bool written = writeAll(fd, stamped);
    const int savedErrno = errno;
    ::close(fd);
    errno = savedErrno;
    return written;
}

void ActivityLogFile::rotateIfFull(std::uintmax_t adding) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(m_file, error);
    if (error || size == 0 || size + adding <= m_options.maxBytes) return;
    std::filesystem::path older = m_file;
    older += ".1";
    std::filesystem::rename(m_file, older, error);  // replaces the older one
}

}  // namespace tavimo
