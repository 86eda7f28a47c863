#pragma once
// One cookie store for the request object and the page view: the network manager's jar,
// kept in step with the page view's cookie store in both directions.
#include <QList>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QPointer>

class QWebEngineCookieStore;

namespace tavimo {

// Make it before the page view loads its first page: the page view reports changes only, never
// the cookies it already holds. Cookies pushed before that first page wait in the engine's
// queue and are in place before the page's request goes out.
class SharedCookieJar : public QNetworkCookieJar {
    Q_OBJECT
public:
    explicit SharedCookieJar(QWebEngineCookieStore* store, QObject* parent = nullptr);

    // Replies of the request object: kept here as usual, then handed to the page view.
    bool setCookiesFromUrl(const QList<QNetworkCookie>& cookies, const QUrl& url) override;

private:
    void pushToWeb(const QNetworkCookie& cookie, bool hostOnly, bool expired, const QUrl& url);
    void adoptFromWeb(const QNetworkCookie& cookie);
    void dropFromWeb(const QNetworkCookie& cookie);

    QPointer<QWebEngineCookieStore> m_store;
    // Cookies handed to the page view whose "added" echo has not come back yet. The echo
    // carries nothing new and may be older than what the jar holds by then.
    QList<QNetworkCookie> m_awaitingEcho;
};

}  // namespace tavimo
