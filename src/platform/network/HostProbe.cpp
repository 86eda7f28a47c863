/*
 * Checks whether hosts answer without blocking the window. ask sends one GET with manual redirects
 * and starts a status-only BoundedRead bounded by the deadline. The callback turns the ReadEnd
 * into an Answer with text for the user. m_open keeps guarded pointers to the open reads so that
 * the destructor can cancel them before their callbacks could run.
 */
#include "platform/network/HostProbe.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include "platform/network/BoundedRead.h"

namespace tavimo {

namespace {

QString failureText(QNetworkReply::NetworkError error, bool timedOut, int seconds,
                    const QString& detail) {
    // A time-out wins over whatever error the reply reports.
    if (timedOut) return QStringLiteral("%1 秒内没有应答").arg(seconds);
    switch (error) {
        case QNetworkReply::ConnectionRefusedError:
            return QStringLiteral("连接被拒绝（这个端口上没有服务）");
        case QNetworkReply::HostNotFoundError:
            return QStringLiteral("找不到这个主机");
        case QNetworkReply::RemoteHostClosedError:
            return QStringLiteral("连接被对方关闭，没有应答");
        case QNetworkReply::SslHandshakeFailedError:
            return QStringLiteral("安全连接失败");
        default:
            // Any error without its own text shows Qt's error string after the prefix.
            return QStringLiteral("没有应答：") + detail;
    }
}

}  // namespace

HostProbe::HostProbe(QNetworkAccessManager& network, std::chrono::milliseconds deadline,
                     QObject* parent)
    : QObject(parent), m_network(network), m_deadline(deadline) {}

HostProbe::~HostProbe() {
    // Open asks are dropped: their answers may not reach a callback any more.
    for (const QPointer<BoundedRead>& read : m_open)
        if (read) read->cancel();
}

void HostProbe::ask(const QUrl& url, Done done) {
    QNetworkRequest request(url);
    // A redirect is an answer too; following it would ask another host.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    // The deadline is rounded up to whole seconds for the message: 4000 ms gives 4, 1500 ms gives
    // 2, 1 ms gives 1.
    const int seconds = static_cast<int>((m_deadline.count() + 999) / 1000);
    // Each read is a child of its reply and is deleted with it, so finished reads leave null
    // pointers; they are dropped here to keep the list from growing with every ask.
    std::erase_if(m_open, [](const QPointer<BoundedRead>& read) { return read.isNull(); });
    // The status line is all it takes: the body is never read, however large or slow.
    m_open.emplace_back(BoundedRead::start(
        m_network.get(request), {0, QDeadlineTimer(m_deadline), true},
        [done = std::move(done), seconds](const ReadEnd& end) {
            Answer answer;
            // In a status-only read any status is an answer: a 404 or a 500 still counts as
            // answered.
            if (end.kind == ReadEnd::Complete) {
                answer.answered = true;
                answer.status = end.status;
                answer.text = QStringLiteral("有应答（HTTP %1）").arg(answer.status);
            } else {
                answer.text = failureText(end.error, end.kind == ReadEnd::TimedOut, seconds,
                                          end.errorText);
            }
            done(answer);
        }));
}

}  // namespace tavimo
