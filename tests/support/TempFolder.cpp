/*
 * Creates a uniquely named folder under the system temporary directory for one test and deletes it
 * with everything inside when the object is destroyed; readFile and writeFile move whole files as
 * raw bytes.
 */
#include "support/TempFolder.h"

#include <unistd.h>

#include <atomic>
#include <fstream>
#include <random>
#include <sstream>

namespace tavimo::test {

TempFolder::TempFolder(std::string_view prefix) {
    // The prefix, process id, running counter and a random number keep folders apart within one
    // process and across test processes run in parallel.
    static std::atomic<int> counter{0};
    m_path = std::filesystem::temp_directory_path() /
             (std::string(prefix) + "-" + std::to_string(::getpid()) + "-" +
              std::to_string(counter++) + "-" + std::to_string(std::random_device{}()));
    // remove_all first clears anything left under the same name, so the folder starts empty.
    std::filesystem::remove_all(m_path);
    std::filesystem::create_directories(m_path);
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    // A test may have taken the write bit away to provoke a failed write.
    std::filesystem::permissions(m_path, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(m_path, ignored);
}

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void writeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace tavimo::test
