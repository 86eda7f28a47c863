#pragma once
// A fresh folder under the system's temporary directory, removed with everything in it;
// and the two file helpers tests use on it.
#include <filesystem>
#include <string>
#include <string_view>

namespace tavimo::test {

class TempFolder {
public:
    explicit TempFolder(std::string_view prefix);
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    operator const std::filesystem::path&() const { return m_path; }

private:
    std::filesystem::path m_path;
};

std::string readFile(const std::filesystem::path& path);
void writeFile(const std::filesystem::path& path, const std::string& bytes);

}  // namespace tavimo::test
