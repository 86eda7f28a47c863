/*
 * Asks whether a host answers by sending one GET along the system proxy route. It reports through
 * a callback as soon as an HTTP status is in, the reply finishes, or a single-shot deadline timer
 * fires. The three handlers share a one-shot callback holder and a timed-out flag. Whichever runs
 * first concludes: it empties the holder so later handlers do nothing, aborts the reply and
 * schedules its deletion.
 */
#include "platform/HostProbe.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>

#include "platform/SystemProxyRoute.h"

namespace tavimo {

namespace {

// A time-out wins over whatever error the aborted reply reports; four known errors get fixed text,
// and any other falls back to Qt's own error string.
QString failureText(QNetworkReply::NetworkError error, bool timedOut, int seconds,
                    const QString& detail) {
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
            return QStringLiteral("没有应答：") + detail;
    }
}

}  // namespace

HostProbe::HostProbe(std::chrono::milliseconds deadline, QObject* parent)
    : QObject(parent), m_deadline(deadline), m_network(std::make_unique<QNetworkAccessManager>()) {
    // Asked along the route the program takes to the site.
    m_network->setProxyFactory(new SystemProxyRoute);
}

// The manager is destroyed after this body but before the QObject base drops its connections, so
// the replies it deletes could otherwise still reach the handlers.
HostProbe::~HostProbe() {
    // Open asks are dropped: nothing they emit while going away may reach a callback.
    for (QObject* child : m_network->findChildren<QObject*>())
        disconnect(child, nullptr, this, nullptr);
}

void HostProbe::ask(const QUrl& url, Done done) {
    QNetworkRequest request(url);
    // A redirect is an answer too; following it would ask another host.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply* reply = m_network->get(request);
    // Parented to the reply, the timer goes away with it.
    auto* timer = new QTimer(reply);
    timer->setSingleShot(true);
    // Shared so that every handler sees the same flag and the same callback holder.
    auto timedOut = std::make_shared<bool>(false);
    auto finish = std::make_shared<Done>(std::move(done));
    // Rounds up so the message never understates the wait: 4000 ms gives 4, 2500 ms gives 3.
    const int seconds = static_cast<int>((m_deadline.count() + 999) / 1000);

    // The status line is all it takes: the body is never read, however large or slow.
    const auto conclude = [reply, timer, finish, timedOut, seconds] {
        // The first conclusion empties the holder, so a later signal, such as `finished` after the
        // abort, returns here.
        if (!*finish) return;
        timer->stop();
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        Answer answer;
        if (status.isValid() && !*timedOut) {
            answer.answered = true;
            answer.status = status.toInt();
            answer.text = QStringLiteral("有应答（HTTP %1）").arg(answer.status);
        } else {
            answer.text = failureText(reply->error(), *timedOut, seconds, reply->errorString());
        }
        // The callback is moved out and the holder cleared before the abort, so any signal the
        // abort emits finds nothing to call.
        const Done callback = std::move(*finish);
        *finish = nullptr;
        reply->abort();
        reply->deleteLater();
        callback(answer);
    };
    // Metadata may change before a status exists; only a valid status concludes early, so the body
    // never has to be read.
    connect(reply, &QNetworkReply::metaDataChanged, this, [reply, conclude] {
        if (reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid()) conclude();
    });
    connect(reply, &QNetworkReply::finished, this, conclude);
    connect(timer, &QTimer::timeout, this, [timedOut, conclude] {
        *timedOut = true;
        conclude();
    });
    timer->start(m_deadline);
}

}  // namespace tavimo
