/*
 * Windows versions of the settings-file operations, built on the wide-character Win32 calls.
 * replace writes a randomly named hidden sibling through createTemporary, flushes it and swaps it
 * in, while removeStaleTemporaries deletes siblings of the same name shape and counts on a running
 * write's handle refusing deletion. readAll and appendPrivate open with sharing that lets other
 * programs keep using the file, and the two base folders come from environment variables with a
 * fallback under the user profile.
 */
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <random>

#include "settings/FileSystem.h"

namespace tavimo::files {

namespace {

// Sharing and lock violations mean another process holds the file open, which the user is told as
// missing permission.
FileError fromLastError(DWORD error) {
    switch (error) {
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
            return FileError::NoPermission;
        case ERROR_WRITE_PROTECT:
            return FileError::ReadOnlyDisk;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return FileError::DiskFull;
        case ERROR_PATH_NOT_FOUND:
        case ERROR_FILE_NOT_FOUND:
        case ERROR_DIRECTORY:
            return FileError::NoFolder;
        default:
            return FileError::Other;
    }
}

// ".config.ini.XXXXXX" beside the file, as on Linux, so the replace stays on one volume.
std::wstring temporaryPrefix(const std::filesystem::path& path) {
    // Must give the same names that removeStaleTemporaries matches: prefix, then exactly
    // kRandomLength characters from randomSuffix.
    return L"." + path.filename().wstring() + L".";
}
constexpr std::size_t kRandomLength = 6;

std::wstring randomSuffix() {
    static const wchar_t letters[] =
        L"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    // Seeded once per process and kept across calls, so successive suffixes differ.
    static std::mt19937 generator{std::random_device{}()};
    // Indexes 0 to 61 cover the 62 letters and digits and leave out the string's terminating null.
    std::uniform_int_distribution<std::size_t> pick(0, 61);
    std::wstring suffix;
    for (std::size_t i = 0; i < kRandomLength; ++i) suffix += letters[pick(generator)];
    return suffix;
}

// Opened without delete sharing: while this write runs, a clean-up cannot remove it.
HANDLE createTemporary(const std::filesystem::path& path, std::filesystem::path& name) {
    // CREATE_NEW fails on a name already taken; only that failure is retried, while any other
    // error returns at once with its GetLastError value kept for the caller.
    for (int attempt = 0; attempt < 16; ++attempt) {
        name = path.parent_path() / (temporaryPrefix(path) + randomSuffix());
        // Share mode 0: no other open succeeds, deletion included, until this handle is closed.
        const HANDLE file = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                        FILE_ATTRIBUTE_NORMAL | FILE_FLAG_WRITE_THROUGH, nullptr);
        if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) return file;
    }
    return INVALID_HANDLE_VALUE;
}

bool writeFully(HANDLE file, std::string_view bytes) {
    while (!bytes.empty()) {
        DWORD written = 0;
        // WriteFile takes a DWORD length, so a large buffer goes out in pieces of at most 1 MiB.
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1 << 20));
        // Zero bytes written counts as failure, so the loop cannot spin without progress.
        if (!WriteFile(file, bytes.data(), chunk, &written, nullptr) || written == 0) return false;
        bytes.remove_prefix(written);
    }
    return true;
}

}  // namespace

std::optional<std::string> readAll(const std::filesystem::path& path, FileError& why) {
    // Full sharing lets other programs keep reading, writing or renaming the file while it is
    // read.
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        // A missing file or folder reads as empty text, the same as on Linux.
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return std::string();
        // Opening a folder fails with access denied; the folder check turns that case into
        // NotAFile.
        why = error == ERROR_ACCESS_DENIED && std::filesystem::is_directory(path)
                  ? FileError::NotAFile
                  : FileError::Unreadable;
        return std::nullopt;
    }
    std::string content;
    char buffer[8192];
    for (;;) {
        DWORD n = 0;
        if (!ReadFile(file, buffer, sizeof buffer, &n, nullptr)) {
            CloseHandle(file);
            why = FileError::Unreadable;
            return std::nullopt;
        }
        if (n == 0) break;
        content.append(buffer, n);
    }
    CloseHandle(file);
    return content;
}

// Written through to the disk, then put in place by ReplaceFileW (which keeps the old file's
// attributes and permissions) or, for a new file, MoveFileExW; both replace in one step.
FileError replace(const std::filesystem::path& path, std::string_view bytes) {
    std::filesystem::path temp;
    const HANDLE file = createTemporary(path, temp);
    if (file == INVALID_HANDLE_VALUE) return fromLastError(GetLastError());
    DWORD error = 0;
    // The handle was opened write-through, and the flush makes sure the data is on disk before the
    // swap.
    if (!writeFully(file, bytes) || !FlushFileBuffers(file)) error = GetLastError();
    // Closed before the swap: a handle that shares nothing would keep ReplaceFileW and MoveFileExW
    // from opening the file.
    CloseHandle(file);
    if (error == 0) {
        const DWORD attributes = GetFileAttributesW(path.c_str());
        // A folder at the target is refused before any swap, and the temporary file is removed.
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
            DeleteFileW(temp.c_str());
            return FileError::NotAFile;
        }
        // ReplaceFileW needs an existing target, so a first write, where the attributes cannot be
        // read, moves the file in instead.
        const bool replaced = attributes != INVALID_FILE_ATTRIBUTES
                                  ? ReplaceFileW(path.c_str(), temp.c_str(), nullptr,
                                                 REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)
                                  : MoveFileExW(temp.c_str(), path.c_str(),
                                                MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
        if (!replaced) error = GetLastError();
    }
    // Any failure, in writing, flushing or swapping, removes the temporary file, so the target is
    // left as it was.
    if (error != 0) {
        DeleteFileW(temp.c_str());
        return fromLastError(error);
    }
    return FileError::None;
}

void removeStaleTemporaries(const std::filesystem::path& path) {
    const std::wstring prefix = temporaryPrefix(path);
    std::error_code error;
    const std::filesystem::path dir = path.parent_path().empty() ? "." : path.parent_path();
    for (const auto& entry : std::filesystem::directory_iterator(dir, error)) {
        const std::wstring name = entry.path().filename().wstring();
        // Only names of the shape createTemporary makes: the prefix followed by exactly six
        // characters.
        if (name.size() != prefix.size() + kRandomLength || name.rfind(prefix, 0) != 0) continue;
        if (!entry.is_regular_file(error)) continue;
        // Failure is ignored: a file still open without delete sharing stays and is tried again by
        // a later clean-up.
        DeleteFileW(entry.path().c_str());  // fails on the file of a write still running
    }
}

bool canCreateFileIn(const std::filesystem::path& dir) {
    const std::filesystem::path probe = dir / (L".tavimo-probe." + randomSuffix());
    // DELETE_ON_CLOSE removes the probe when it is closed, so a successful test leaves nothing
    // behind.
    const HANDLE file = CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    CloseHandle(file);
    return true;
}

// A folder under the user's profile is this user's alone by its inherited permissions.
void createPrivateFolder(const std::filesystem::path& dir) {
    std::error_code error;
    // Creates every missing level; errors are ignored, and a failed folder shows up later when its
    // file cannot be written.
    std::filesystem::create_directories(dir, error);
}

std::filesystem::path userConfigBase() {
    // An empty value counts as unset, and the default under USERPROFILE is used.
    if (const wchar_t* appData = _wgetenv(L"APPDATA"); appData != nullptr && appData[0] != 0) {
        return appData;
    }
    const wchar_t* profile = _wgetenv(L"USERPROFILE");
    return std::filesystem::path(profile != nullptr ? profile : L"") / "AppData" / "Roaming";
}

FileError appendPrivate(const std::filesystem::path& path, std::string_view bytes) {
    // The link itself is opened, so a link is never written through to its target.
    const HANDLE file =
        ::CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                      OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE) return fromLastError(::GetLastError());
    BY_HANDLE_FILE_INFORMATION opened{};
    // GetFileType rejects pipes and character devices; the reparse-point attribute rejects a link
    // opened as itself.
    if (::GetFileType(file) != FILE_TYPE_DISK || !::GetFileInformationByHandle(file, &opened) ||
        (opened.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        ::CloseHandle(file);
        return FileError::NotAFile;
    }
    const bool written = writeFully(file, bytes);
    // Read before CloseHandle, which could replace the last error.
    const DWORD error = ::GetLastError();
    ::CloseHandle(file);
    return written ? FileError::None : fromLastError(error);
}

std::filesystem::path userStateBase() {
    // An empty value counts as unset, as with APPDATA.
    if (const wchar_t* local = _wgetenv(L"LOCALAPPDATA"); local != nullptr && local[0] != 0) {
        return local;
    }
    const wchar_t* profile = _wgetenv(L"USERPROFILE");
    return std::filesystem::path(profile != nullptr ? profile : L"") / "AppData" / "Local";
}

// localtime_s takes its destination first, the reverse of POSIX localtime_r.
std::tm localTime(std::time_t seconds) {
    std::tm local{};
    ::localtime_s(&local, &seconds);
    return local;
}

}  // namespace tavimo::files
