#pragma once
// The program's one network manager: the request object, the update download and the host
// test all go through it, along the system's proxy route, trusting the system's certificates
// (with SSL_CERT_FILE / SSL_CERT_DIR) and, when a page view's profile is given, with the cookie
// jar the page view shares.
#include <QNetworkAccessManager>

class QWebEngineProfile;

namespace tavimo {

class SiteNetwork {
public:
    // `profile` (may be nullptr: a plain jar) must outlive this.
    explicit SiteNetwork(QWebEngineProfile* profile = nullptr);
    SiteNetwork(const SiteNetwork&) = delete;
    SiteNetwork& operator=(const SiteNetwork&) = delete;

    QNetworkAccessManager& manager() { return m_manager; }

private:
    QNetworkAccessManager m_manager;
};

}  // namespace tavimo
