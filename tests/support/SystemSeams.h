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

// Runs `action` while no file may grow past `bytes`, as on a full disk. False when the
// system cannot arrange this.
bool runWithFileSizeLimit(long bytes, const std::function<void()>& action);

// Makes a FIFO at `path`, which blocks whoever opens it for reading until a writer comes.
// False when the system has none in its folders.
bool makeFifo(const std::filesystem::path& path);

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
