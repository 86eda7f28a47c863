/*
 * Fetches one URL with a blocking GET through the shared network manager. Redirects use
 * UserVerifiedRedirectPolicy, so each one is checked by staysOnHost before it is allowed, and any
 * other redirect aborts the reply. BoundedRead::wait holds the read to kBodyCap and the deadline.
 * Only a complete read with no error and a status below 400 returns its body.
 */
#include "platform/network/FileDownload.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

#include "platform/network/BoundedRead.h"

namespace tavimo {

namespace {

// The update file may move within the maker's site (to https too), never to another host:
// another host's text would be offered to the user as the maker's new version.
bool staysOnHost(const QUrl& from, const QUrl& to) {
    // The host comparison ignores case and the port is not compared, so a move from http to https
    // on the same host passes, while a redirect to ftp or to another host does not.
    return from.host().compare(to.host(), Qt::CaseInsensitive) == 0 &&
           (to.scheme() == u"http" || to.scheme() == u"https");
}

}  // namespace

FileDownload::FileDownload(QNetworkAccessManager& network,
                           std::chrono::milliseconds transferTimeout,
                           std::chrono::milliseconds deadline)
    : m_network(network), m_transferTimeout(transferTimeout), m_deadline(deadline) {}

std::optional<std::string> FileDownload::fetch(const std::string& url) {
    const QUrl address =
        QUrl::fromEncoded(QByteArray(url.data(), static_cast<qsizetype>(url.size())));
    QNetworkRequest request(address);
    request.setTransferTimeout(static_cast<int>(m_transferTimeout.count()));
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::UserVerifiedRedirectPolicy);
    QNetworkReply* reply = m_network.get(request);
    // The target is resolved against the reply's current URL, so a relative Location is checked as
    // the full address it leads to.
    QObject::connect(reply, &QNetworkReply::redirected, reply, [reply, address](const QUrl& to) {
        if (staysOnHost(address, reply->url().resolved(to))) {
            emit reply->redirectAllowed();
        } else {
            reply->abort();
        }
    });
    const ReadEnd end =
        BoundedRead::wait(reply, {static_cast<qint64>(kBodyCap), QDeadlineTimer(m_deadline)});
    // An aborted redirect ends with an error and a redirect status, so it is caught here and
    // returns nothing.
    if (end.kind != ReadEnd::Complete || end.error != QNetworkReply::NoError || end.status >= 400)
        return std::nullopt;
    return std::string(end.body.constData(), static_cast<std::size_t>(end.body.size()));
}

}  // namespace tavimo
