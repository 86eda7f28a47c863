#include "platform/network/SystemTrust.h"

#include <QDir>
#include <QSslConfiguration>
#include <QtGlobal>

namespace tavimo {
namespace {

QList<QSslCertificate> certificatesOfTheEnvironment() {
    QList<QSslCertificate> found;
    const QString file = qEnvironmentVariable("SSL_CERT_FILE");
    if (!file.isEmpty()) found += QSslCertificate::fromPath(file, QSsl::Pem);
    const QStringList folders =
        qEnvironmentVariable("SSL_CERT_DIR").split(QLatin1Char(':'), Qt::SkipEmptyParts);
    for (const QString& folder : folders) {
        const QDir dir(folder);
        for (const QString& name : dir.entryList(QDir::Files | QDir::Readable))
            found += QSslCertificate::fromPath(dir.filePath(name), QSsl::Pem);
    }
    return found;
}

}  // namespace

void trustCertificatesOfTheEnvironment() {
    const QList<QSslCertificate> extra = certificatesOfTheEnvironment();
    if (extra.isEmpty()) return;
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    const QList<QSslCertificate> known = config.caCertificates();
    bool added = false;
    for (const QSslCertificate& certificate : extra) {
        if (certificate.isNull() || known.contains(certificate)) continue;
        config.addCaCertificate(certificate);
        added = true;
    }
    if (added) QSslConfiguration::setDefaultConfiguration(config);
}

bool systemTrusts(const QList<QSslCertificate>& chain, const QString& host) {
    if (chain.isEmpty() || host.isEmpty()) return false;
    return QSslCertificate::verify(chain, host).isEmpty();
}

}  // namespace tavimo
