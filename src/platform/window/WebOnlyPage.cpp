#include "platform/window/WebOnlyPage.h"

#include <QAuthenticator>
#include <QUrl>
#include <QWebEngineSettings>

#include "platform/network/ProxyCredentials.h"
#include "platform/network/SystemTrust.h"

namespace tavimo {

WebOnlyPage::WebOnlyPage(QWebEngineProfile* profile, QObject* parent)
    : QWebEnginePage(profile, parent) {
    // A second lock behind acceptNavigationRequest: the engine itself hands a link of an
    // unknown scheme to no desktop handler.
    settings()->setUnknownUrlSchemePolicy(QWebEngineSettings::DisallowUnknownUrlSchemes);
    connect(this, &QWebEnginePage::certificateError, this, &WebOnlyPage::trustAsTheRequestObject);
    connect(this, &QWebEnginePage::proxyAuthenticationRequired, this, &WebOnlyPage::answerProxy);
    connect(this, &QWebEnginePage::loadStarted, this, [this] { m_proxyAsked.clear(); });
}

void WebOnlyPage::trustAsTheRequestObject(const QWebEngineCertificateError& error) {
    // The engine checks against its own database, which knows nothing of the system's store.
    // An error left unanswered here is refused when the signal returns.
    QWebEngineCertificateError answer = error;
    if (answer.isOverridable() && systemTrusts(answer.certificateChain(), answer.url().host()))
        answer.acceptCertificate();
}

void WebOnlyPage::answerProxy(const QUrl& url, QAuthenticator* authenticator,
                              const QString& proxyHost) {
    // Asked again for the same load, the proxy refused the account: the load fails instead of
    // asking for ever.
    const QString key = proxyHost + u' ' + url.toString();
    if (m_proxyAsked.contains(key)) return;
    m_proxyAsked.insert(key);
    fillProxyCredentials(url, proxyHost, *authenticator);
}

bool WebOnlyPage::mayLoad(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    if (scheme == u"http" || scheme == u"https") return true;
    return scheme == u"about" && (url.path() == u"blank" || url.path() == u"srcdoc");
}

void WebOnlyPage::showProgramNote(const QString& html) {
    m_noteComing = true;
    setHtml(html);
}

bool WebOnlyPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) {
    // setHtml arrives as inline data in the main frame.
    if (m_noteComing && isMainFrame && url.scheme() == u"data") {
        m_noteComing = false;
        m_mainFrameUrl = url;
        return true;
    }
    if (!mayLoad(url)) return false;
    if (!isMainFrame) return true;  // the engine keeps plain http frames out of an https page
    // A page reached over https never hands the session on to plain http.
    if (type == NavigationTypeRedirect && m_mainFrameUrl.scheme() == u"https" &&
        url.scheme() == u"http")
        return false;
    m_mainFrameUrl = url;
    return true;
}

}  // namespace tavimo
