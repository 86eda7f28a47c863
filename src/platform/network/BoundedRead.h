#pragma once
// The one way the program reads a reply: it ends, whatever the far side does. Past its
// deadline, with headers over kHeaderCap (or headers Qt dropped) or a body over its cap, the
// transfer stops at once. The request object and the update download wait for it with the
// window's input held; the host test asks for the status line only, without waiting.
#include <QByteArray>
#include <QDeadlineTimer>
#include <QNetworkReply>
#include <QObject>
#include <QString>
#include <functional>

namespace tavimo {

// Real sites send a few kilobytes of headers.
inline constexpr qint64 kHeaderCap = 64 * 1024;

struct ReadBounds {
    qint64 bodyCap = 0;
    QDeadlineTimer deadline{QDeadlineTimer::Forever};
    bool statusOnly = false;  // ends as soon as the status line is in; the body is never read
};

struct ReadEnd {
    enum Kind {
        Complete,  // an HTTP reply read to its end (or to its status line), whatever the status
        Failed,    // refused, cut off, silent, aborted, or no HTTP reply at all
        TooLarge,  // headers or body over the cap
        TimedOut,  // still running at the deadline
    };
    Kind kind = Failed;
    int status = 0;  // the HTTP status, 0 when none came
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QString errorText;
    QByteArray body;
    QByteArray location;  // the Location header of a Complete reply
};

class BoundedRead : public QObject {
    Q_OBJECT
public:
    using Done = std::function<void(const ReadEnd&)>;

    // Watches `reply` until it ends; `done` runs once (at once when the reply has finished
    // already). The reply is deleted later. Returns the watcher, which lives as long as the
    // reply does; cancel() drops `done` and ends the transfer.
    static BoundedRead* start(QNetworkReply* reply, ReadBounds bounds, Done done);

    // Blocks until the reply ends. The window repaints meanwhile, but user input waits and is
    // handed on, in order, afterwards: no click handler runs inside a read.
    static ReadEnd wait(QNetworkReply* reply, ReadBounds bounds);

    void cancel();

private:
    BoundedRead(QNetworkReply* reply, ReadBounds bounds, Done done);
    void headersIn();
    void dataIn();
    enum class Stop { Finished, StatusIn, TooLarge, TimedOut };
    void end(Stop stop);

    QNetworkReply* m_reply;
    ReadBounds m_bounds;
    Done m_done;
    QByteArray m_received;
    bool m_ended = false;
};

}  // namespace tavimo
