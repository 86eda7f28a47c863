#pragma once
// The desktop around the window: the user's browser and a small blocking download.
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/Desktop.h"

class QNetworkAccessManager;

namespace tavimo {

class QtDesktop : public Desktop {
public:
    // Starts a browser on a URL. Tests pass a recorder instead of launching one.
    using Launcher = std::function<void(const std::string& url)>;

    static constexpr std::size_t kBodyCap = 1024 * 1024;

    // An empty launcher uses QDesktopServices. A download fails when no byte arrives for
    // `transferTimeout`, when it is not done within `deadline` (the window takes no input
    // meanwhile), when its headers are too large, and when a redirect leads off its host.
    explicit QtDesktop(Launcher launcher = {},
                       std::chrono::milliseconds transferTimeout = std::chrono::seconds(10),
                       std::chrono::milliseconds deadline = std::chrono::seconds(20));
    ~QtDesktop() override;

    void openUrl(const std::string& url) override;
    std::optional<std::string> download(const std::string& url) override;

private:
    Launcher m_launcher;
    std::chrono::milliseconds m_transferTimeout;
    std::chrono::milliseconds m_deadline;
    std::unique_ptr<QNetworkAccessManager> m_network;  // owns the replies still pending deletion
};

}  // namespace tavimo
