#pragma once
// Asks hosts whether they answer, without blocking the window: one GET per host, the first
// status line is enough, and each ask ends by its deadline however the host behaves.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <chrono>
#include <functional>
#include <vector>

class QNetworkAccessManager;

namespace tavimo {

class BoundedRead;

class HostProbe : public QObject {
    Q_OBJECT
public:
    struct Answer {
        bool answered = false;  // an HTTP status came back
        int status = 0;         // the HTTP status when answered
        QString text;           // what happened, for the user (Chinese)
    };
    using Done = std::function<void(const Answer&)>;

    // Asks through `network`, the program's one network manager.
    explicit HostProbe(QNetworkAccessManager& network,
                       std::chrono::milliseconds deadline = std::chrono::seconds(4),
                       QObject* parent = nullptr);
    ~HostProbe() override;

    // Asks `url`; `done` runs once, from the event loop, within the deadline. An ask that is
    // still open when the probe is destroyed is dropped without calling `done`.
    void ask(const QUrl& url, Done done);

    std::chrono::milliseconds deadline() const { return m_deadline; }

private:
    QNetworkAccessManager& m_network;
    std::chrono::milliseconds m_deadline;
    std::vector<QPointer<BoundedRead>> m_open;
};

}  // namespace tavimo
