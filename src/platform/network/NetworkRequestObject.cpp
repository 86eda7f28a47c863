#include "platform/network/NetworkRequestObject.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include "platform/network/BoundedRead.h"

namespace tavimo {
namespace {

QByteArray bytes(std::string_view text) {
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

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
    m_status = 0;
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
    m_status = 0;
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
        m_status = 0;
        if (redirect.kind == Redirect::Refused || redirects == kMaxRedirects) return;
        hop = redirect.next;
    }
}

std::string NetworkRequestObject::responseBody() { return m_body; }

ReplyOutcome NetworkRequestObject::outcome() const { return m_outcome; }

int NetworkRequestObject::status() const { return m_status; }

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

ReplyHead NetworkRequestObject::waitFor(QNetworkReply* reply, const QDeadlineTimer& deadline) {
    const ReadEnd end = BoundedRead::wait(reply, {m_bodyCap, deadline});
    ReplyHead head;
    switch (end.kind) {
        case ReadEnd::Complete:
            m_outcome = ReplyOutcome::Answered;
            m_body.assign(end.body.constData(), static_cast<std::size_t>(end.body.size()));
            head.status = end.status;
            m_status = end.status;
            head.location = end.location;
            break;
        case ReadEnd::TooLarge:
            m_outcome = ReplyOutcome::TooLarge;
            break;
        case ReadEnd::TimedOut:
            m_outcome = ReplyOutcome::TimedOut;
            break;
        case ReadEnd::Failed:
            m_outcome = ReplyOutcome::NoReply;
            break;
    }
    return head;
}

}  // namespace tavimo
