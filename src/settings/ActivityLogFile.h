#pragma once
// The activity log on disk: each line stamped with the local time and appended as UTF-8 to
// activity.log, which is moved to activity.log.1 when it grows past its size (the older one
// goes), so the log never fills the disk. The same lines can go to a second stream as well
// (stderr in an unattended run, so the journal has them).
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "core/ActivityLog.h"
#include "settings/FileSystem.h"

namespace tavimo {

struct ActivityLogOptions {
    std::uintmax_t maxBytes = 1024 * 1024;
    std::FILE* echo = nullptr;
    std::function<std::chrono::system_clock::time_point()> clock;  // system time when empty
};

class ActivityLogFile : public ActivityLog {
public:
    using Options = ActivityLogOptions;

    // The folder is created owner-only when missing.
    explicit ActivityLogFile(std::filesystem::path file, Options options = {});

    // $XDG_STATE_HOME/Tavimo/activity.log, default ~/.local/state/Tavimo/activity.log.
    static std::filesystem::path defaultPath();

    void line(std::string_view utf8) override;

    const std::filesystem::path& path() const { return m_file; }
    // "2024-05-01 08:30:00" in local time.
    static std::string stamp(std::chrono::system_clock::time_point when);

private:
    FileError append(const std::string& stamped);
    void rotateIfFull(std::uintmax_t adding);

    std::filesystem::path m_file;
    Options m_options;
    bool m_toldUnwritable = false;
};

}  // namespace tavimo
