#pragma once
// A person who starts Tavimo while it runs wants to see the running one: the second start asks
// it, through a local socket beside the instance lock, to show and raise its window, and ends.
#include <QObject>
#include <QString>
#include <chrono>
#include <functional>

class QLocalServer;

namespace tavimo {

// The running program's side: answers each ask with whether its window could be shown.
class ActivationListener : public QObject {
    Q_OBJECT
public:
    // `show` brings the window up and says whether it is on a screen a person sees.
    ActivationListener(const QString& socketPath, std::function<bool()> show,
                       QObject* parent = nullptr);
    bool listening() const;

private:
    QLocalServer* m_server;
    std::function<bool()> m_show;
};

enum class Activation {
    Shown,      // the running window is up on the screen
    OffScreen,  // it runs without a screen a person sees (a daily run on a server)
    NoAnswer,   // nothing answered in time
};

// The second start's side: asks and waits for the answer, within `patience`.
Activation askToShow(const QString& socketPath,
                     std::chrono::milliseconds patience = std::chrono::seconds(5));

}  // namespace tavimo
