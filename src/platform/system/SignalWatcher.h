#pragma once
// SIGTERM (systemd's stop, log-out, shut-down), SIGINT and SIGHUP turned into an event of the
// window's thread, so the program ends as it does when the window is closed: a run that waits
// unwinds, saves what it saves on a close, and the exit status is the closed window's. The
// handler only writes the signal's number into a pipe; everything else runs on the event loop.
// One watcher at a time. A second signal ends the process at once, as a signal did before:
// someone who asks twice does not want to wait for the sign-out.
#include <QObject>
#include <QString>
#include <functional>

class QSocketNotifier;

namespace tavimo {

class SignalWatcher : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void(const QString& signalName)>;

    explicit SignalWatcher(Handler handler);
    ~SignalWatcher() override;
    SignalWatcher(const SignalWatcher&) = delete;
    SignalWatcher& operator=(const SignalWatcher&) = delete;

    // Whether the handlers are in place (a pipe could be made).
    bool watching() const { return m_notifier != nullptr; }

private:
    void arrived();

    Handler m_handler;
    QSocketNotifier* m_notifier = nullptr;
    bool m_handling = false;
};

}  // namespace tavimo
