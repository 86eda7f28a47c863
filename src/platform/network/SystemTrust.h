#pragma once
// The one set of certificate authorities both channels trust: the system store as Qt reads it
// (/etc/ssl/certs, where update-ca-certificates puts a company's CA), plus the bundle and
// folder OpenSSL's own variables name. The page view's engine keeps a database of its own;
// it is overruled so that a site the request object reaches is one the page view shows.
#include <QList>
#include <QSslCertificate>
#include <QString>

namespace tavimo {

// Adds the certificates of SSL_CERT_FILE (a PEM bundle) and SSL_CERT_DIR (folders of PEM
// files, separated by ':') to Qt's default configuration, once each.
void trustCertificatesOfTheEnvironment();

// Whether the request object would accept `chain` (leaf first) for `host`.
bool systemTrusts(const QList<QSslCertificate>& chain, const QString& host);

}  // namespace tavimo
