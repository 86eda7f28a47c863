#pragma once
// A settings file in the Windows profile format ("[section]" lines, "key=value" lines),
// read and written on GBK bytes the way the Windows profile functions do it.
#include <filesystem>
#include <string>
#include <string_view>

namespace tavimo {

class ProfileFile {
public:
    explicit ProfileFile(std::filesystem::path path);

    const std::filesystem::path& path() const { return m_path; }
    bool exists() const;

    // The stored value; the empty text when the file, the section or the key is absent.
    std::string read(std::string_view section, std::string_view key) const;

    // Creates the file, section and key as needed and replaces only that key's value,
    // keeping every other line. The file is replaced atomically; false when it could not
    // be written, in which case the old file is left as it was.
    bool write(std::string_view section, std::string_view key, std::string_view value);

    // Removes the key's line; true when the file no longer holds the key.
    bool remove(std::string_view section, std::string_view key);

private:
    std::filesystem::path m_path;
};

}  // namespace tavimo
