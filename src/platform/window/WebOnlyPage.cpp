#include "platform/window/WebOnlyPage.h"

#include <QUrl>
#include <QWebEngineSettings>

namespace tavimo {

WebOnlyPage::WebOnlyPage(QWebEngineProfile* profile, QObject* parent) : QWebEnginePage(profile, parent) {
    // A second lock behind acceptNavigationRequest: the engine itself hands a link of an
    // unknown scheme to no desktop handler.
    settings()->setUnknownUrlSchemePolicy(QWebEngineSettings::DisallowUnknownUrlSchemes);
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

bool WebOnlyPage::acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) {
    // setHtml arrives as inline data in the main frame.
    if (m_noteComing && isMainFrame && url.scheme() == u"data") {
        m_noteComing = false;
        return true;
    }
    return mayLoad(url);
}

}  // namespace tavimo
