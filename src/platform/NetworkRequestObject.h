#pragma once
// The request object over Qt's network stack: synchronous, raw headers in the caller's
// order, the reply body as raw bytes. Redirects are not followed. A time-out (no bytes for
// timeoutMs), a refused or cut connection reads as the empty reply and not answered; a body
// over bodyCap reads as the empty reply of a site that did answer.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QUrl>

#include "core/RequestObject.h"

class QNetworkAccessManager;
class QNetworkReply;

namespace tavimo {

class NetworkRequestObject : public RequestObject {
public:
    static constexpr qint64 kDefaultBodyCap = 16 * 1024 * 1024;

    explicit NetworkRequestObject(QNetworkAccessManager& nam, int timeoutMs = 30000,
                                  qint64 bodyCap = kDefaultBodyCap);

    void open(std::string_view method, std::string_view url, bool async) override;
    void setRequestHeader(std::string_view name, std::string_view value) override;
    void send(std::string_view body) override;
    std::string responseBody() override;
    bool answered() const override;

private:
    QNetworkReply* start(const QByteArray& body);
    void waitFor(QNetworkReply* reply);

    QNetworkAccessManager& m_nam;
    int m_timeoutMs;
    qint64 m_bodyCap;

    bool m_opened = false;
    QByteArray m_method;
    QUrl m_url;
    QList<QPair<QByteArray, QByteArray>> m_headers;

    std::string m_body;
    bool m_answered = false;
};

}  // namespace tavimo
