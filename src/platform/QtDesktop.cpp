#include "platform/QtDesktop.h"

#include <QDesktopServices>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

namespace tavimo {

QtDesktop::QtDesktop(Launcher launcher, std::chrono::milliseconds transferTimeout)
    : m_launcher(std::move(launcher)),
      m_transferTimeout(transferTimeout),
      m_network(std::make_unique<QNetworkAccessManager>()) {
    // The maker's update file is fetched directly, like the site's pages.
    m_network->setProxy(QNetworkProxy::NoProxy);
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
    QNetworkRequest request(
        QUrl::fromEncoded(QByteArray(url.data(), static_cast<qsizetype>(url.size()))));
    request.setTransferTimeout(static_cast<int>(m_transferTimeout.count()));
    QNetworkReply* reply = m_network->get(request);

    std::string body;
    bool oversized = false;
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
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // The window repaints meanwhile, but no click or key runs a handler inside the download.
    if (!reply->isFinished()) loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (reply->isOpen()) take();  // an aborted or timed-out reply is closed

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const bool failed = oversized || reply->error() != QNetworkReply::NoError || status >= 400;
    reply->deleteLater();
    if (failed) return std::nullopt;
    return body;
}

}  // namespace tavimo
