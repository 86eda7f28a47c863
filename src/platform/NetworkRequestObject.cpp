#include "platform/NetworkRequestObject.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <memory>
#include <utility>
#include <vector>

#include "platform/ReplyLimits.h"

namespace tavimo {
namespace {

QByteArray bytes(std::string_view text) {
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

// Errors below 200 are the transport's own (refused, reset, timed out, cancelled, proxy);
// a protocol failure means the reply could not be read to its end. Every other error is
// just an HTTP status that Qt names, and its body is the page the site sent.
bool transportFailed(QNetworkReply::NetworkError error) {
    const int code = static_cast<int>(error);
    return (code > 0 && code < 200) || error == QNetworkReply::ProtocolFailure;
}

// Holds back user input that reaches the program as posted events while a request runs
// (input from the window system already waits, through ExcludeUserInputEvents) and hands
// it on, in order, once the request is done.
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

NetworkRequestObject::NetworkRequestObject(QNetworkAccessManager& nam, int timeoutMs,
                                           qint64 bodyCap, int deadlineMs)
    : m_nam(nam), m_timeoutMs(timeoutMs), m_bodyCap(bodyCap), m_deadlineMs(deadlineMs) {}

void NetworkRequestObject::open(std::string_view method, std::string_view url, bool /*async*/) {
    // Requests are always synchronous; the flag exists because every caller passes it.
    m_method = bytes(method);
    m_url = urlFromWire(url);
    m_opened = m_url.isValid() && !m_url.host().isEmpty() && !m_method.isEmpty();
    m_headers.clear();
    m_body.clear();
    m_outcome = ReplyOutcome::NoReply;
}

void NetworkRequestObject::setRequestHeader(std::string_view name, std::string_view value) {
    const QByteArray key = bytes(name);
    for (auto& header : m_headers) {
        if (header.first.compare(key, Qt::CaseInsensitive) == 0) {
            header.second = bytes(value);  // replaced where it stands, order kept
            return;
        }
    }
    m_headers.append({key, bytes(value)});
}

void NetworkRequestObject::send(std::string_view body) {
    m_body.clear();
    m_outcome = ReplyOutcome::NoReply;
    if (!m_opened) return;
    // One deadline for the whole exchange: a chain of slow hops holds the window no longer.
    const QDeadlineTimer deadline(m_deadlineMs);
    Hop hop{m_method, m_url, bytes(body)};
    for (int redirects = 0;; ++redirects) {
        const Redirect redirect = redirectFrom(hop, waitFor(start(hop), deadline));
        if (redirect.kind == Redirect::None) return;  // the final reply is in
        // A hop's own page is no reply; a loop or an endless chain ends as the empty reply.
        m_body.clear();
        m_outcome = ReplyOutcome::NoReply;
        if (redirect.kind == Redirect::Refused || redirects == kMaxRedirects) return;
        hop = redirect.next;
    }
}

std::string NetworkRequestObject::responseBody() { return m_body; }

ReplyOutcome NetworkRequestObject::outcome() const { return m_outcome; }

QNetworkReply* NetworkRequestObject::start(const Hop& hop) {
    QNetworkRequest request(hop.url);
    // Every hop carries the headers the caller set, as the platform's object sends them.
    for (const auto& [name, value] : m_headers) request.setRawHeader(name, value);
    // Redirects are followed here, hop by hop, so that every hop is a request like the first
    // and the rules are the platform object's. Each hop's cookies reach the jar before the
    // next hop goes out.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    request.setTransferTimeout(m_timeoutMs);
    if (hop.method == "GET" && hop.body.isEmpty()) return m_nam.get(request);
    if (hop.method == "POST") return m_nam.post(request, hop.body);
    return m_nam.sendCustomRequest(request, hop.method, hop.body);
}

ReplyHead NetworkRequestObject::waitFor(QNetworkReply* rawReply, const QDeadlineTimer& deadline) {
    QPointer<QNetworkReply> reply(rawReply);
    QByteArray received;
    bool oversized = false;
    bool timedOut = false;
    const auto tooBig = [&] {
        oversized = true;
        reply->abort();
    };
    // The handlers read this frame's locals: they are cut off before it returns.
    const QMetaObject::Connection onHeaders =
        QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [&] {
            const QVariant declared = reply->header(QNetworkRequest::ContentLengthHeader);
            if (headersTooLarge(*reply) ||
                (declared.isValid() && declared.toLongLong() > m_bodyCap))
                tooBig();
        });
    const QMetaObject::Connection onData =
        QObject::connect(reply, &QNetworkReply::readyRead, reply, [&] {
            received += reply->readAll();
            if (received.size() > m_bodyCap) tooBig();
        });

    if (!reply->isFinished()) {
        InputHold hold;
        // The transfer time-out only sees silence; a site that sends a byte now and then
        // would hold the window's input for ever without this bound on the whole exchange.
        QTimer deadlineTimer;
        deadlineTimer.setSingleShot(true);
        QObject::connect(&deadlineTimer, &QTimer::timeout, reply, [&] {
            timedOut = true;
            reply->abort();
        });
        deadlineTimer.start(std::chrono::milliseconds(deadline.remainingTime()));
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        QObject::connect(reply, &QObject::destroyed, &loop, &QEventLoop::quit);
        // No click handler may run inside a request, yet the window keeps repainting.
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    if (!reply) return {};  // the manager went away underneath us: the empty reply
    QObject::disconnect(onHeaders);
    QObject::disconnect(onData);
    if (!reply->isFinished()) reply->abort();  // the loop was told to quit (program exit)
    if (!oversized && reply->isOpen()) received += reply->readAll();

    const bool gotStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
    if (oversized) {
        m_outcome = ReplyOutcome::TooLarge;
    } else if (timedOut) {
        m_outcome = ReplyOutcome::TimedOut;
    } else if (gotStatus && !transportFailed(reply->error())) {
        m_outcome = ReplyOutcome::Answered;
        m_body.assign(received.constData(), received.size());
    }

    ReplyHead head;
    if (m_outcome == ReplyOutcome::Answered) {
        head.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        head.location = reply->rawHeader("Location");
    }
    reply->deleteLater();
    return head;
}

}  // namespace tavimo
