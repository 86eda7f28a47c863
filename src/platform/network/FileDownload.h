#pragma once
// A small file fetched in one blocking read (the maker's update file): it ends within its
// deadline, stops past its cap, and follows redirects only within its own host.
#include <QNetworkAccessManager>
#include <chrono>
#include <cstddef>
#include <optional>
#include <string>

namespace tavimo {

class FileDownload {
public:
    static constexpr std::size_t kBodyCap = 1024 * 1024;

    // Fails when no byte arrives for `transferTimeout`, when it is not done within
    // `deadline` (the window takes no input meanwhile), when its headers are too large, and
    // when a redirect leads off its host.
    explicit FileDownload(QNetworkAccessManager& network,
                          std::chrono::milliseconds transferTimeout = std::chrono::seconds(10),
                          std::chrono::milliseconds deadline = std::chrono::seconds(20));

    // The body of a successful download; nothing when it failed (refused, time-out, error
    // status, oversized).
    std::optional<std::string> fetch(const std::string& url);

private:
    QNetworkAccessManager& m_network;
    std::chrono::milliseconds m_transferTimeout;
    std::chrono::milliseconds m_deadline;
};

}  // namespace tavimo
