#pragma once
// A settings file in the Windows profile format ("[section]" lines, "key=value" lines),
// read and written on GBK text the way the Windows profile functions do it. A file that
// another editor saved as UTF-8 or UTF-16 (with its byte order mark) is read in its own
// encoding and written back in it.
#include <filesystem>
#include <string>
#include <string_view>

#include "settings/FileSystem.h"

namespace tavimo {

// What became of a write: true when it reached the disk, else the reason it did not.
struct WriteResult {
    FileError error = FileError::None;
    explicit operator bool() const { return error == FileError::None; }
};

class ProfileFile {
public:
    explicit ProfileFile(std::filesystem::path path);

    const std::filesystem::path& path() const { return m_path; }
    bool exists() const;

    // The stored value; the empty text when the file, the section or the key is absent.
    std::string read(std::string_view section, std::string_view key) const;
    // The value as its line holds it, blanks around it dropped, quotes and escapes still in
    // place; the empty text when the file, the section or the key is absent.
    std::string readStored(std::string_view section, std::string_view key) const;
    // What read() makes of a value stored as `stored`.
    static std::string decodeStored(std::string_view stored);

    // Creates the file, section and key as needed and replaces only that key's value,
    // keeping every other line byte for byte. The file is replaced atomically, and what
    // earlier interrupted writes left behind is cleared first. When it could not be written
    // the old file is left as it was.
    WriteResult write(std::string_view section, std::string_view key, std::string_view value);

    // Removes every line of the key; true when the file no longer holds it.
    WriteResult remove(std::string_view section, std::string_view key);

private:
    std::filesystem::path m_path;
};

}  // namespace tavimo
