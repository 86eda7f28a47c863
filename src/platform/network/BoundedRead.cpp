#include "platform/network/BoundedRead.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace tavimo {
namespace {

// Errors below 200 are the transport's own (refused, reset, timed out, cancelled, proxy);
// a protocol failure means the reply could not be read to its end. Every other error is
// just an HTTP status that Qt names, and its body is the page the site sent.
bool transportFailed(QNetworkReply::NetworkError error) {
    const int code = static_cast<int>(error);
    return (code > 0 && code < 200) || error == QNetworkReply::ProtocolFailure;
}

// Qt itself drops a header block over its own limits (100 fields, 100 KB in one field, 256 KB
// in all) and reports a status with no headers at all, then waits for a body it can no
// longer frame until the inactivity time-out; such a reply, like one over our own cap, ends
// at once.
bool headersTooLarge(const QNetworkReply& reply) {
    const auto headers = reply.rawHeaderPairs();
    if (headers.isEmpty())
        return reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
    qint64 total = 0;
    for (const auto& [name, value] : headers) total += name.size() + value.size() + 4;
    return total > kHeaderCap;
}

// Holds back user input that reaches the program as posted events while a read runs (input
// from the window system already waits, through ExcludeUserInputEvents) and hands it on, in
// order, once the read is done.
class InputHold : public QObject {
public:
    InputHold() {
        if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
    }
    ~InputHold() override {
        if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
        for (auto& [receiver, event] : m_held)
            if (receiver) QCoreApplication::postEvent(receiver, event.release());
    }

    bool eventFilter(QObject* receiver, QEvent* event) override {
        if (!isUserInput(event->type())) return false;
        m_held.emplace_back(receiver, std::unique_ptr<QEvent>(event->clone()));
        return true;
    }

private:
    static bool isUserInput(QEvent::Type type) {
        switch (type) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::MouseMove:
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
            case QEvent::Wheel:
            case QEvent::TouchBegin:
            case QEvent::TouchUpdate:
            case QEvent::TouchEnd:
            case QEvent::ContextMenu:
                return true;
            default:
                return false;
        }
    }

    std::vector<std::pair<QPointer<QObject>, std::unique_ptr<QEvent>>> m_held;
};

}  // namespace

BoundedRead::BoundedRead(QNetworkReply* reply, ReadBounds bounds, Done done)
    : QObject(reply), m_reply(reply), m_bounds(bounds), m_done(std::move(done)) {
    connect(reply, &QNetworkReply::metaDataChanged, this, &BoundedRead::headersIn);
    connect(reply, &QNetworkReply::readyRead, this, &BoundedRead::dataIn);
    connect(reply, &QNetworkReply::finished, this, [this] { end(Stop::Finished); });
    if (!m_bounds.deadline.isForever()) {
        // The transfer time-out only sees silence; a site that sends a byte now and then
        // would go on for ever without this bound on the whole read.
        auto* timer = new QTimer(this);
        timer->setSingleShot(true);
        connect(timer, &QTimer::timeout, this, [this] { end(Stop::TimedOut); });
        timer->start(std::chrono::milliseconds(std::max<qint64>(0, m_bounds.deadline.remainingTime())));
    }
}

BoundedRead* BoundedRead::start(QNetworkReply* reply, ReadBounds bounds, Done done) {
    auto* read = new BoundedRead(reply, bounds, std::move(done));
    if (reply->isFinished()) read->end(Stop::Finished);
    return read;
}

ReadEnd BoundedRead::wait(QNetworkReply* reply, ReadBounds bounds) {
    ReadEnd result;
    bool ended = false;
    QEventLoop loop;
    // The callback reads this frame's locals: it is dropped before the frame returns.
    const QPointer<BoundedRead> read = start(reply, bounds, [&](const ReadEnd& end) {
        result = end;
        ended = true;
        loop.quit();
    });
    if (!ended && read) {
        InputHold hold;
        // The manager going away takes the reply, and this read, with it.
        connect(read, &QObject::destroyed, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    if (!ended && read) read->cancel();  // the loop was told to quit: the program is ending
    return result;
}

void BoundedRead::cancel() {
    m_done = nullptr;
    end(Stop::Finished);
}

void BoundedRead::headersIn() {
    if (m_ended) return;
    const QVariant status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (m_bounds.statusOnly) {
        if (status.isValid()) end(Stop::StatusIn);
        return;
    }
    const QVariant declared = m_reply->header(QNetworkRequest::ContentLengthHeader);
    if (headersTooLarge(*m_reply) ||
        (declared.isValid() && declared.toLongLong() > m_bounds.bodyCap))
        end(Stop::TooLarge);
}

void BoundedRead::dataIn() {
    if (m_ended || m_bounds.statusOnly) return;
    m_received += m_reply->readAll();
    if (m_received.size() > m_bounds.bodyCap) end(Stop::TooLarge);
}

void BoundedRead::end(Stop stop) {
    if (m_ended) return;
    m_ended = true;
    disconnect(m_reply, nullptr, this, nullptr);
    if (stop == Stop::Finished && !m_bounds.statusOnly && m_reply->isOpen())
        m_received += m_reply->readAll();

    ReadEnd result;
    const QVariant status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    result.status = status.isValid() ? status.toInt() : 0;
    result.error = m_reply->error();
    result.errorText = m_reply->errorString();
    if (stop == Stop::TooLarge) {
        result.kind = ReadEnd::TooLarge;
    } else if (stop == Stop::TimedOut) {
        result.kind = ReadEnd::TimedOut;
    } else if (status.isValid() && (m_bounds.statusOnly || !transportFailed(result.error))) {
        result.kind = ReadEnd::Complete;
        result.body = std::move(m_received);
        result.location = m_reply->rawHeader("Location");
    }
    if (!m_reply->isFinished()) m_reply->abort();
    m_reply->deleteLater();
    const Done done = std::move(m_done);
    m_done = nullptr;
    if (done) done(result);
}

}  // namespace tavimo
