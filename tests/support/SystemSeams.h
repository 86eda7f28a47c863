#pragma once
// What tests need of the system to provoke the settings files' failure paths: a folder that
// cannot be written, a disk that fills up, a write still running in another process, and
// environment variables. One implementation per system (SystemSeamsPosix.cpp,
// SystemSeamsWindows.cpp); a seam the system cannot offer reports so, and its case is skipped.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace tavimo::test {

// True where files carry POSIX mode bits and settings follow the XDG folders (Linux); false
// on Windows, which has its own rules for both.
bool systemIsPosix();

// Runs `scenario` while `dir` cannot be written by it, and gives back what it returned.
// Root writes anywhere, so for root the scenario runs in a child process as an unprivileged
// user. Nothing when the system cannot arrange this.
std::optional<std::string> runWithoutWriteAccess(const std::filesystem::path& dir,
                                                 const std::function<std::string()>& scenario);

// Runs `scenario` as the only user who may enter `dir`, while `dir` cannot be written (mode
// 0500), and gives back what it returned. Root writes anywhere, so for root the folder goes to
// an unprivileged user for the while, who runs the scenario in a child process; the folders
// above `dir` must let that user through. Nothing when the system cannot arrange this.
std::optional<std::string> runAsOwnerOfReadOnlyFolder(const std::filesystem::path& dir,
                                                      const std::function<std::string()>& scenario);

// Gives `path` (not following a link) to another user than the one running the tests. False
// when the system or this user cannot (only root gives files away).
bool giveToAnotherUser(const std::filesystem::path& path);

// Runs `action` while no file may grow past `bytes`, as on a full disk. False when the
// system cannot arrange this.
bool runWithFileSizeLimit(long bytes, const std::function<void()>& action);

// Makes a named pipe at `path`, as something other than a file that may stand where the program
// keeps one of its own. False where the system has none in its file system (Windows).
bool makeNamedPipe(const std::filesystem::path& path);

// Runs `action` while the named pipe at `path` has a reader that never waits, and gives back
// what the action sent into the pipe.
std::string readPipeDuring(const std::filesystem::path& path, const std::function<void()>& action);

// Holds `path` open as a settings write that is still running holds its temporary file.
class HeldLikeARunningWrite {
public:
    explicit HeldLikeARunningWrite(const std::filesystem::path& path);
    ~HeldLikeARunningWrite();
    HeldLikeARunningWrite(const HeldLikeARunningWrite&) = delete;
    HeldLikeARunningWrite& operator=(const HeldLikeARunningWrite&) = delete;

private:
    std::intptr_t m_handle;
};

// Sets an environment variable (nothing: unsets it) for one scope and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::optional<std::string>& value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

}  // namespace tavimo::test
