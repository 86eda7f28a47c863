#pragma once
// Asks hosts whether they answer, without blocking the window: one GET per host, the first
// status line is enough, and each ask ends by its deadline however the host behaves.
#include <QObject>
#include <QString>
#include <QUrl>
#include <chrono>
#include <functional>
#include <memory>

class QNetworkAccessManager;

namespace tavimo {

class HostProbe : public QObject {
    Q_OBJECT
public:
    struct Answer {
        bool answered = false;  // an HTTP status came back
        int status = 0;         // the HTTP status when answered
        QString text;           // what happened, for the user (Chinese)
    };
    using Done = std::function<void(const Answer&)>;

    explicit HostProbe(std::chrono::milliseconds deadline = std::chrono::seconds(4),
                       QObject* parent = nullptr);
    ~HostProbe() override;

    // Asks `url`; `done` runs once, from the event loop, within the deadline. An ask that is
    // still open when the probe is destroyed is dropped without calling `done`.
    void ask(const QUrl& url, Done done);

    std::chrono::milliseconds deadline() const { return m_deadline; }

private:
    std::chrono::milliseconds m_deadline;
    std::unique_ptr<QNetworkAccessManager> m_network;
};

}  // namespace tavimo
