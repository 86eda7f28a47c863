#pragma once
// What the program needs of the desktop around its window.
#include <optional>
#include <string>

namespace tavimo {

class Desktop {
public:
    virtual ~Desktop() = default;
    // Starts the user's default browser on the page; a failure goes unreported.
    virtual void openUrl(const std::string& url) = 0;
    // The body of a successful download, or nothing when it failed (refused, time-out,
    // error status, oversized). Blocks the workflow until it is done.
    virtual std::optional<std::string> download(const std::string& url) = 0;
};

}  // namespace tavimo
