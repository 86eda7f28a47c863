#pragma once
// The request object over Qt's network stack: synchronous, raw headers in the caller's
// order, the reply body as raw bytes. Redirects are followed as the platform's own object
// follows them (see Redirects.h), each hop with the first request's headers. Every failure
// reads as the empty reply, with its outcome: a refused or cut connection, no bytes for
// timeoutMs, a certificate the system does not trust, a redirect that may not be followed or
// more than kMaxRedirects of them is NoReply; headers over kHeaderCap or a body over bodyCap
// is TooLarge; an exchange, all its hops together, still running after deadlineMs (a site
// trickling bytes) is TimedOut.
#include <QByteArray>
#include <QDeadlineTimer>
#include <QList>
#include <QPair>
#include <QUrl>

#include "core/RequestObject.h"
#include "platform/network/Redirects.h"

class QNetworkAccessManager;
class QNetworkReply;

namespace tavimo {

class NetworkRequestObject : public RequestObject {
public:
    static constexpr int kDefaultTimeoutMs = 30000;
    static constexpr qint64 kDefaultBodyCap = 16 * 1024 * 1024;
    // The window takes no input while a request runs: no site may hold it longer than this.
    static constexpr int kDefaultDeadlineMs = 60000;
    static constexpr int kMaxRedirects = 10;

    explicit NetworkRequestObject(QNetworkAccessManager& nam, int timeoutMs = kDefaultTimeoutMs,
                                  qint64 bodyCap = kDefaultBodyCap,
                                  int deadlineMs = kDefaultDeadlineMs);

    void open(std::string_view method, std::string_view url, bool async) override;
    void setRequestHeader(std::string_view name, std::string_view value) override;
    void send(std::string_view body) override;
    std::string responseBody() override;
    ReplyOutcome outcome() const override;
    int status() const override;

private:
    QNetworkReply* start(const Hop& hop);
    ReplyHead waitFor(QNetworkReply* reply, const QDeadlineTimer& deadline);

    QNetworkAccessManager& m_nam;
    int m_timeoutMs;
    qint64 m_bodyCap;
    int m_deadlineMs;

    bool m_opened = false;
    QByteArray m_method;
    QUrl m_url;
    QList<QPair<QByteArray, QByteArray>> m_headers;

    std::string m_body;
    ReplyOutcome m_outcome = ReplyOutcome::NoReply;
    int m_status = 0;
};

}  // namespace tavimo
