#pragma once
// An activity log that keeps its lines in memory, for tests to read back.
#include <algorithm>
#include <string>
#include <vector>

#include "core/ActivityLog.h"

namespace tavimo::test {

class MemoryLog : public ActivityLog {
public:
    std::vector<std::string> lines;

    void line(std::string_view utf8) override { lines.emplace_back(utf8); }

    // The lines that contain `part`, in order.
    std::vector<std::string> containing(const std::string& part) const {
        std::vector<std::string> out;
        std::copy_if(lines.begin(), lines.end(), std::back_inserter(out),
                     [&](const std::string& l) { return l.find(part) != std::string::npos; });
        return out;
    }
};

}  // namespace tavimo::test
