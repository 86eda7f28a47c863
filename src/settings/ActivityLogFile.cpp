#include "settings/ActivityLogFile.h"

#include <cstdio>
#include <ctime>

#include "settings/FileSystem.h"

namespace tavimo {

namespace {

// One event, one line: a status or a box text may carry line breaks or other control bytes.
std::string oneLine(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (const char c : utf8) out += static_cast<unsigned char>(c) < 0x20 ? ' ' : c;
    return out;
}

}  // namespace

ActivityLogFile::ActivityLogFile(std::filesystem::path file, Options options)
    : m_file(std::move(file)), m_options(std::move(options)) {
    if (!m_options.clock) m_options.clock = [] { return std::chrono::system_clock::now(); };
    // Owner only: the log names the account and quotes the message text.
    files::createPrivateFolder(m_file.parent_path());
}

std::filesystem::path ActivityLogFile::defaultPath() {
    return files::userStateBase() / "Tavimo" / "activity.log";
}

std::string ActivityLogFile::stamp(std::chrono::system_clock::time_point when) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    const std::tm local = files::localTime(seconds);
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
    const FileError error = append(stamped);
    if (error != FileError::None && !m_toldUnwritable) {
        // Said once, on stderr: the program goes on without its log.
        m_toldUnwritable = true;
        const char* why = error == FileError::NotAFile
                              ? ": something other than a regular file stands there (a link, a "
                                "pipe or a device), and it is left alone"
                              : "";
        std::fprintf(stderr, "Tavimo: cannot write the activity log %s%s; going on without it\n",
                     m_file.string().c_str(), why);
    }
}

// Opened for each line: another instance or an editor may have moved or rewritten the file.
FileError ActivityLogFile::append(const std::string& stamped) {
    rotateIfFull(stamped.size());
    return files::appendPrivate(m_file, stamped);
}

void ActivityLogFile::rotateIfFull(std::uintmax_t adding) {
    std::error_code error;
    // Only the log itself moves aside, never a link put in its place (nor what it points to).
    if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(m_file, error))) return;
    const std::uintmax_t size = std::filesystem::file_size(m_file, error);
    if (error || size == 0 || size + adding <= m_options.maxBytes) return;
    std::filesystem::path older = m_file;
    older += ".1";
    std::filesystem::rename(m_file, older, error);  // replaces the older one
}

}  // namespace tavimo
