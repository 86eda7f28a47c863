#pragma once
// The desktop around the window: the user's browser, and the update file through the
// program's one network.
#include <functional>
#include <optional>
#include <string>

#include "core/Desktop.h"

namespace tavimo {

class FileDownload;

class QtDesktop : public Desktop {
public:
    // Starts a browser on a URL. Tests pass a recorder instead of launching one.
    using Launcher = std::function<void(const std::string& url)>;

    // An empty launcher uses the desktop's default browser (QDesktopServices).
    explicit QtDesktop(FileDownload& downloads, Launcher launcher = {});

    void openUrl(const std::string& url) override;
    std::optional<std::string> download(const std::string& url) override;

private:
    FileDownload& m_downloads;
    Launcher m_launcher;
};

}  // namespace tavimo
