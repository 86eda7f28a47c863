/*
 * Reports resident memory from Linux /proc. residentKb reads the VmRSS line of a process's status
 * file, and ownResidentKb applies it to this process. descendantsResident lists every numeric
 * /proc entry and maps each pid to its parent. It then walks each pid's parent chain and sums the
 * memory of those whose chain reaches this process.
 */
#include "support/Rss.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace tavimo::bench {

namespace {

// A process that is gone leaves the stream empty, so no ")" is found and the parent reads as 0.
int parentOf(int pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    // "pid (name) state ppid ...": the name may hold blanks, so read after its ")".
    const auto close = line.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream rest(line.substr(close + 1));
    char state = 0;
    int parent = 0;
    // The one-letter state field sits between ")" and the parent pid, so it is read and dropped.
    rest >> state >> parent;
    return parent;
}

}  // namespace

std::size_t residentKb(int pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        // The line reads like "VmRSS:     1234 kB"; stoul skips the blanks and stops at the space
        // before "kB", giving 1234.
        if (line.rfind("VmRSS:", 0) == 0) return std::stoul(line.substr(6));
    }
    return 0;
}

std::size_t ownResidentKb() { return residentKb(::getpid()); }

Descendants descendantsResident() {
    std::map<int, int> parents;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") == std::string::npos)
            parents[std::stoi(name)] = parentOf(std::stoi(name));
    }
    Descendants found;
    for (const auto& [pid, parent] : parents) {
        int up = parent;
        while (up > 1 && up != ::getpid()) up = parents.count(up) ? parents[up] : 0;
        if (up != ::getpid()) continue;
        const std::size_t kb = residentKb(pid);
        found.totalKb += kb;
        found.largestKb = std::max(found.largestKb, kb);
        ++found.count;
    }
    return found;
}

}  // namespace tavimo::bench
