// Tavimo: composes the workflows with the Qt window, the network, the keyring and the
// settings files, and runs the window until it closes.
#include <unistd.h>

#include <QApplication>
#include <QNetworkAccessManager>
#include <QWebEngineProfile>
#include <filesystem>

#include "platform/KeychainPasswordStore.h"
#include "platform/MainWindow.h"
#include "platform/NetworkRequestFactory.h"
#include "platform/QtDesktop.h"
#include "platform/SharedCookieJar.h"
#include "settings/AppSettings.h"
#include "shell/Program.h"

int main(int argc, char** argv) {
    using namespace tavimo;
    // The page view's engine will not start its sandbox for root.
    if (::geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tavimo"));
    QApplication::setDesktopFileName(QStringLiteral("io.github.brenhold.Tavimo"));

    const std::filesystem::path programDir = QCoreApplication::applicationDirPath().toStdString();
    KeychainPasswordStore passwords;
    AppSettings settings(AppSettings::chooseConfigDir(programDir), programDir, passwords);
    const SiteProfile site = settings.siteProfile();

    // Off the record: the session cookie lives in memory only, shared by the page view
    // and the request object. The profile outlives every page.
    QWebEngineProfile webProfile;
    QNetworkAccessManager network;
    network.setCookieJar(new SharedCookieJar(webProfile.cookieStore(), &network));
    NetworkRequestFactory requests(network);
    QtDesktop desktop;

    {
        MainWindow window(&webProfile);
        window.setMakerAuthority(site.maker);
        Program program(window, desktop, requests, settings, site);
        window.setHandlers({[&] { program.windowCreated(); },
                            [&](Unit unit) { program.clicked(unit); },
                            [&](Unit unit) { program.leftButtonDown(unit); },
                            [&](const std::string& url) { desktop.openUrl(url); }});
        window.show();
        QApplication::exec();
        program.exit();
    }
    return 0;
}
