#include "platform/system/SignalWatcher.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <array>
#include <cerrno>

namespace tavimo {

namespace {

constexpr std::array kWatched = {SIGTERM, SIGINT, SIGHUP};

// Written by the handler, read on the event loop; -1 while no watcher stands.
int g_writeEnd = -1;
int g_readEnd = -1;
struct sigaction g_before[kWatched.size()];

extern "C" void noteSignal(int number) {
    const int savedErrno = errno;
    const unsigned char byte = static_cast<unsigned char>(number);
    // A full pipe drops the byte: the signals already in it end the run all the same.
    [[maybe_unused]] const ssize_t written = ::write(g_writeEnd, &byte, 1);
    errno = savedErrno;
}

QString signalName(int number) {
    switch (number) {
        case SIGTERM:
            return QStringLiteral("SIGTERM");
        case SIGINT:
            return QStringLiteral("SIGINT");
        case SIGHUP:
            return QStringLiteral("SIGHUP");
        default:
            return QStringLiteral("%1").arg(number);
    }
}

// Ends the process as the signal's default would, once the program has stopped listening.
void endAsTheDefaultWould(int number) {
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    ::sigaction(number, &byDefault, nullptr);
    ::raise(number);
}

}  // namespace

SignalWatcher::SignalWatcher(Handler handler) : m_handler(std::move(handler)) {
    if (g_writeEnd != -1) return;  // one watcher at a time
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) return;
    g_readEnd = ends[0];
    g_writeEnd = ends[1];
    m_notifier = new QSocketNotifier(g_readEnd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &SignalWatcher::arrived);

    struct sigaction watch {};
    watch.sa_handler = noteSignal;
    sigemptyset(&watch.sa_mask);
    watch.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < kWatched.size(); ++i)
        ::sigaction(kWatched[i], &watch, &g_before[i]);
}

SignalWatcher::~SignalWatcher() {
    if (!m_notifier) return;
    for (std::size_t i = 0; i < kWatched.size(); ++i)
        ::sigaction(kWatched[i], &g_before[i], nullptr);
    delete m_notifier;
    ::close(g_readEnd);
    ::close(g_writeEnd);
    g_readEnd = g_writeEnd = -1;
}

void SignalWatcher::arrived() {
    unsigned char byte = 0;
    while (::read(g_readEnd, &byte, 1) == 1) {
        const int number = byte;
        // Someone who asks twice wants out now, even while the sign-out page still loads.
        if (m_handling) endAsTheDefaultWould(number);
        m_handling = true;
        if (m_handler) m_handler(signalName(number));
    }
}

}  // namespace tavimo
