#pragma once
// The few file operations the settings files need that each system does its own way. One
// implementation per system is chosen when the program is built (FileSystemPosix.cpp,
// FileSystemWindows.cpp); everything above them is the same everywhere.
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tavimo {

// Why a settings file could not be read or written, in the terms the user is told.
enum class FileError {
    None,
    NoPermission,  // the folder or the file may not be written
    ReadOnlyDisk,  // the whole disk or file system is read-only
    DiskFull,      // no room left (or a size quota)
    NoFolder,      // the folder does not exist
    NotAFile,      // a folder or something else stands where the file should be
    Unreadable,    // the old file exists but cannot be read, so it is not replaced
    Other,
};

namespace files {

// The whole file; the empty text when it does not exist; nothing (with `why` set) when it
// exists but cannot be read, or is not a regular file (a folder, a FIFO, a device), which is
// never waited on.
std::optional<std::string> readAll(const std::filesystem::path& path, FileError& why);

// Writes `bytes` to a hidden sibling temporary file, makes it durable and puts it in place
// of `path` in one step: a crash at any moment leaves the old file or the new one, never a
// mix. On failure the old file is as it was and the temporary file is gone.
FileError replace(const std::filesystem::path& path, std::string_view bytes);

// Removes the temporary files that writes to `path` left behind when they were interrupted
// (a crash, a kill). A write that is still running keeps its own.
void removeStaleTemporaries(const std::filesystem::path& path);

// True when a new file can be created in `dir`, whatever its mode bits or attributes say.
bool canCreateFileIn(const std::filesystem::path& dir);

// Creates `dir` (and its parents) for this user only; an existing folder is left as it is.
void createPrivateFolder(const std::filesystem::path& dir);

// Appends `bytes` at the end of `path` in one write, creating the file for this user only.
// Anything but a regular file there (a link, a pipe, a device) is left alone: NotAFile.
FileError appendPrivate(const std::filesystem::path& path, std::string_view bytes);

// Where this user's programs keep their state (logs): $XDG_STATE_HOME or ~/.local/state on
// Linux, %LOCALAPPDATA% on Windows.
std::filesystem::path userStateBase();

// The broken-down local time of a moment.
std::tm localTime(std::time_t seconds);

// Where this user's programs keep their settings: $XDG_CONFIG_HOME or ~/.config on Linux,
// %APPDATA% on Windows.
std::filesystem::path userConfigBase();

}  // namespace files
}  // namespace tavimo
