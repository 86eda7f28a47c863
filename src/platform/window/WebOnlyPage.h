#pragma once
// The page view's page: it shows web pages and nothing else. A site's page can neither send it
// to a local file or to inline data, nor hand a link of another scheme to the desktop. The
// program's own links and the update offer go to the browser through the desktop instead.
// It trusts the certificates the request object trusts, answers the proxy with the account
// the proxy URL gives, and follows no redirect from https down to http, as the request object:
// what one channel reaches the other reaches, and what one refuses the other refuses.
#include <QSet>
#include <QWebEngineCertificateError>
#include <QWebEnginePage>

namespace tavimo {

class WebOnlyPage : public QWebEnginePage {
    Q_OBJECT
public:
    explicit WebOnlyPage(QWebEngineProfile* profile, QObject* parent = nullptr);

    // http and https only, in every frame; an empty frame ("about:blank", "about:srcdoc")
    // loads nothing from anywhere and stays allowed.
    static bool mayLoad(const QUrl& url);

    // The program's own note (HTML it wrote itself) in place of the page: the one inline page
    // the view shows, let through once.
    void showProgramNote(const QString& html);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;

private:
    void trustAsTheRequestObject(const QWebEngineCertificateError& error);
    void answerProxy(const QUrl& url, QAuthenticator* authenticator, const QString& proxyHost);

    bool m_noteComing = false;
    QUrl m_mainFrameUrl;         // the last hop the main frame was let to load
    QSet<QString> m_proxyAsked;  // per load: a refused account is not offered again
};

}  // namespace tavimo
