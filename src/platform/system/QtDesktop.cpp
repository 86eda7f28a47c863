/*
 * Opens links through a launcher, by default the desktop's URL handler, and passes downloads to
 * the shared FileDownload.
 */
#include "platform/system/QtDesktop.h"

#include <QByteArray>
#include <QDesktopServices>
#include <QUrl>

#include "platform/network/FileDownload.h"

namespace tavimo {

QtDesktop::QtDesktop(FileDownload& downloads, Launcher launcher)
    : m_downloads(downloads), m_launcher(std::move(launcher)) {
    // With no launcher given, the URL's bytes are taken as already encoded.
    if (!m_launcher) {
        m_launcher = [](const std::string& url) {
            QDesktopServices::openUrl(
                QUrl::fromEncoded(QByteArray(url.data(), static_cast<qsizetype>(url.size()))));
        };
    }
}

void QtDesktop::openUrl(const std::string& url) { m_launcher(url); }

std::optional<std::string> QtDesktop::download(const std::string& url) {
    return m_downloads.fetch(url);
}

}  // namespace tavimo
