#include <windows.h>

#include <cstdlib>

#include "support/SystemSeams.h"

namespace tavimo::test {

bool systemIsPosix() { return false; }

// A folder's read-only attribute does not stop new files on Windows, and Wine does not
// enforce access lists: the case is skipped.
std::optional<std::string> runWithoutWriteAccess(const std::filesystem::path&,
                                                 const std::function<std::string()>&) {
    return std::nullopt;
}

bool runWithFileSizeLimit(long, const std::function<void()>&) { return false; }

// Windows keeps its named pipes out of the folders.
bool makeFifo(const std::filesystem::path&) { return false; }

// Open without delete sharing, as the settings write holds its temporary file.
HeldLikeARunningWrite::HeldLikeARunningWrite(const std::filesystem::path& path)
    : m_handle(reinterpret_cast<std::intptr_t>(CreateFileW(
          path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr))) {}

HeldLikeARunningWrite::~HeldLikeARunningWrite() {
    const auto handle = reinterpret_cast<HANDLE>(m_handle);
    if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
}

// An empty value removes the variable on Windows.
ScopedEnv::ScopedEnv(const char* name, const std::optional<std::string>& value) : m_name(name) {
    if (const char* old = std::getenv(name)) m_old = old;
    ::_putenv_s(name, value ? value->c_str() : "");
}

ScopedEnv::~ScopedEnv() { ::_putenv_s(m_name, m_old ? m_old->c_str() : ""); }

}  // namespace tavimo::test
