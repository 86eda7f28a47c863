#pragma once
// What the program did, written down one event a line (UTF-8), so a run that nobody watched
// can be read afterwards. A line never holds a password, a cookie or a reply's body.
#include <string_view>

namespace tavimo {

class ActivityLog {
public:
    virtual ~ActivityLog() = default;
    // One event, without a time stamp or line end: the log adds both.
    virtual void line(std::string_view utf8) = 0;
};

}  // namespace tavimo
