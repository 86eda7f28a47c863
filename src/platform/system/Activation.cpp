/*
 * Lets a second start reach the running program over a local socket. The running side accepts each
 * connection, reads one line and, only for the exact ask, calls `show` and writes back one of two
 * answer lines before hanging up. The asking side connects, writes the ask and waits for one whole
 * line, all within a single deadline.
 */
#include "platform/system/Activation.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>

namespace tavimo {

namespace {

// Each message ends in a newline, so both sides can wait with canReadLine for a whole line;
// readLine keeps that newline, so the comparisons match the full line.
const QByteArray kAsk = "show\n";
const QByteArray kShown = "shown\n";
const QByteArray kOffScreen = "off-screen\n";

}  // namespace

ActivationListener::ActivationListener(const QString& socketPath, std::function<bool()> show,
                                       QObject* parent)
    : QObject(parent), m_server(new QLocalServer(this)), m_show(std::move(show)) {
    // This program holds the instance lock: a socket file left there is a dead one's.
    QLocalServer::removeServer(socketPath);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    m_server->listen(socketPath);
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        // One newConnection signal may stand for several waiting connections, so the loop drains
        // them all.
        while (QLocalSocket* asker = m_server->nextPendingConnection()) {
            connect(asker, &QLocalSocket::disconnected, asker, &QObject::deleteLater);
            connect(asker, &QLocalSocket::readyRead, asker, [this, asker] {
                // Only part of a line has arrived so far: wait for the next readyRead.
                if (!asker->canReadLine()) return;
                // Any line other than the exact ask is dropped without calling `show`.
                if (asker->readLine() != kAsk) {
                    asker->disconnectFromServer();
                    return;
                }
                asker->write(m_show() ? kShown : kOffScreen);
                asker->flush();
                asker->disconnectFromServer();
            });
        }
    });
}

bool ActivationListener::listening() const { return m_server->isListening(); }

Activation askToShow(const QString& socketPath, std::chrono::milliseconds patience) {
    // One deadline covers the connect and every read, so `patience` bounds the whole wait.
    const QDeadlineTimer deadline(patience);
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (!socket.waitForConnected(static_cast<int>(deadline.remainingTime())))
        return Activation::NoAnswer;
    socket.write(kAsk);
    socket.flush();
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(static_cast<int>(deadline.remainingTime())))
            return Activation::NoAnswer;
    }
    const QByteArray answer = socket.readLine();
    if (answer == kShown) return Activation::Shown;
    if (answer == kOffScreen) return Activation::OffScreen;
    // An answer line that is neither known reply counts as no answer.
    return Activation::NoAnswer;
}

}  // namespace tavimo
