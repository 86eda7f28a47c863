#include "platform/network/SharedCookieJar.h"

#include <QDateTime>
#include <QUrl>
#include <QWebEngineCookieStore>

namespace tavimo {
namespace {

// Echoes that never come back (a cookie the engine refuses) must not pile up.
constexpr qsizetype kMaxAwaitingEcho = 256;

QString bareDomain(const QString& domain) {
    return domain.startsWith(u'.') ? domain.mid(1) : domain;
}

// The same cookie slot on both sides: the engine and the jar may differ in a leading dot
// (a domain cookie on a single-label host) and in letter case.
bool sameSlot(const QNetworkCookie& a, const QNetworkCookie& b) {
    return a.name() == b.name() && a.path() == b.path() &&
           bareDomain(a.domain()).compare(bareDomain(b.domain()), Qt::CaseInsensitive) == 0;
}

}  // namespace

SharedCookieJar::SharedCookieJar(QWebEngineCookieStore* store, QObject* parent)
    : QNetworkCookieJar(parent), m_store(store) {
    if (!store) return;
    connect(store, &QWebEngineCookieStore::cookieAdded, this, &SharedCookieJar::adoptFromWeb);
    // An overwrite in the page view arrives as removed-then-added.
    connect(store, &QWebEngineCookieStore::cookieRemoved, this, &SharedCookieJar::dropFromWeb);
}

bool SharedCookieJar::setCookiesFromUrl(const QList<QNetworkCookie>& cookies, const QUrl& url) {
    bool added = false;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (const QNetworkCookie& received : cookies) {
        QNetworkCookie cookie = received;
        cookie.normalize(url);
        if (!validateCookie(cookie, url)) continue;
        const bool expired = !cookie.isSessionCookie() && cookie.expirationDate() < now;
        // insertCookie removes the old value; for an expired cookie that is all it does.
        if (insertCookie(cookie)) added = true;
        pushToWeb(cookie, received.domain().isEmpty(), expired, url);
    }
    return added;
}

void SharedCookieJar::pushToWeb(const QNetworkCookie& cookie, bool hostOnly, bool expired,
                                const QUrl& url) {
    if (!m_store) return;
    QUrl origin;
    origin.setScheme(url.scheme());
    origin.setHost(url.host());
    origin.setPort(url.port());
    QNetworkCookie forWeb = cookie;
    // Given a domain, the engine makes a cookie for the whole domain; a host cookie goes
    // without one and takes its host from the origin.
    if (hostOnly) forWeb.setDomain(QString());
    if (expired) {
        // The engine deletes by name among the cookies it would send to this address.
        origin.setPath(cookie.path());
        m_store->deleteCookie(forWeb, origin);
        return;
    }
    if (m_awaitingEcho.size() >= kMaxAwaitingEcho) m_awaitingEcho.removeFirst();
    m_awaitingEcho.append(cookie);
    m_store->setCookie(forWeb, origin);
}

void SharedCookieJar::adoptFromWeb(const QNetworkCookie& cookie) {
    for (qsizetype i = 0; i < m_awaitingEcho.size(); ++i) {
        const QNetworkCookie& pushed = m_awaitingEcho[i];
        if (sameSlot(pushed, cookie) && pushed.value() == cookie.value()) {
            m_awaitingEcho.removeAt(i);
            return;  // our own cookie coming back; the jar may hold a newer value by now
        }
    }
    QList<QNetworkCookie> cookies = allCookies();
    cookies.removeIf([&](const QNetworkCookie& held) { return sameSlot(held, cookie); });
    const bool expired =
        !cookie.isSessionCookie() && cookie.expirationDate() < QDateTime::currentDateTimeUtc();
    if (!expired) cookies.append(cookie);
    setAllCookies(cookies);
}

void SharedCookieJar::dropFromWeb(const QNetworkCookie& cookie) {
    // Only the value the page view dropped: an overwrite's removal may arrive after the jar
    // has taken a newer value from a reply.
    QList<QNetworkCookie> cookies = allCookies();
    const qsizetype removed = cookies.removeIf([&](const QNetworkCookie& held) {
        return sameSlot(held, cookie) && held.value() == cookie.value();
    });
    if (removed > 0) setAllCookies(cookies);
}

}  // namespace tavimo
