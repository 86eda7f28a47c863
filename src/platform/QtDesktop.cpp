#include "platform/QtDesktop.h"

#include <QDesktopServices>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

#include "platform/ReplyLimits.h"
#include "platform/SystemProxyRoute.h"

namespace tavimo {

namespace {

// The update file may move within the maker's site (to https too), never to another host:
// another host's text would be offered to the user as the maker's new version.
bool staysOnHost(const QUrl& from, const QUrl& to) {
    return from.host().compare(to.host(), Qt::CaseInsensitive) == 0 &&
           (to.scheme() == u"http" || to.scheme() == u"https");
}

}  // namespace

QtDesktop::QtDesktop(Launcher launcher, std::chrono::milliseconds transferTimeout,
                     std::chrono::milliseconds deadline)
    : m_launcher(std::move(launcher)),
      m_transferTimeout(transferTimeout),
      m_deadline(deadline),
      m_network(std::make_unique<QNetworkAccessManager>()) {
    // The maker's update file takes the same route as the site's pages.
    m_network->setProxyFactory(new SystemProxyRoute);
    if (!m_launcher) {
        m_launcher = [](const std::string& url) {
            QDesktopServices::openUrl(
                QUrl::fromEncoded(QByteArray(url.data(), static_cast<qsizetype>(url.size()))));
        };
    }
}

QtDesktop::~QtDesktop() = default;

void QtDesktop::openUrl(const std::string& url) { m_launcher(url); }

std::optional<std::string> QtDesktop::download(const std::string& url) {
    const QUrl address =
        QUrl::fromEncoded(QByteArray(url.data(), static_cast<qsizetype>(url.size())));
    QNetworkRequest request(address);
    request.setTransferTimeout(static_cast<int>(m_transferTimeout.count()));
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::UserVerifiedRedirectPolicy);
    QNetworkReply* reply = m_network->get(request);

    std::string body;
    bool oversized = false;
    bool refused = false;  // off the host, or past the deadline
    const auto refuse = [&] {
        refused = true;
        reply->abort();
    };
    // Takes what has arrived; past the cap the transfer stops.
    const auto take = [&] {
        const QByteArray chunk = reply->readAll();
        body.append(chunk.constData(), static_cast<std::size_t>(chunk.size()));
        if (body.size() > kBodyCap && !oversized) {
            oversized = true;
            reply->abort();
        }
    };
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, take);
    QObject::connect(reply, &QNetworkReply::redirected, &loop, [&](const QUrl& target) {
        if (staysOnHost(address, reply->url().resolved(target))) {
            emit reply->redirectAllowed();
        } else {
            refuse();
        }
    });
    QObject::connect(reply, &QNetworkReply::metaDataChanged, &loop, [&] {
        if (headersTooLarge(*reply)) refuse();
    });
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, refuse);
    deadline.start(m_deadline);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // The window repaints meanwhile, but no click or key runs a handler inside the download.
    if (!reply->isFinished()) loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (reply->isOpen()) take();  // an aborted or timed-out reply is closed

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const bool failed =
        oversized || refused || reply->error() != QNetworkReply::NoError || status >= 400;
    reply->deleteLater();
    if (failed) return std::nullopt;
    return body;
}

}  // namespace tavimo
