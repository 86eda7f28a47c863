// Tavimo: composes the workflows with the Qt window, the network, the keyring and the
// settings files, and runs the window until it closes.
#include <unistd.h>

#include <QApplication>
#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QWebEngineProfile>
#include <cstdio>
#include <filesystem>
#include <functional>

#include "platform/ActivityLogViewer.h"
#include "platform/InstanceLock.h"
#include "platform/KeychainPasswordStore.h"
#include "platform/MainWindow.h"
#include "platform/NetworkRequestFactory.h"
#include "platform/QtDesktop.h"
#include "platform/SharedCookieJar.h"
#include "platform/StartOptions.h"
#include "platform/SystemProxyRoute.h"
#include "settings/ActivityLogFile.h"
#include "settings/AppSettings.h"
#include "shell/AutoRun.h"
#include "shell/LoggingRequests.h"
#include "shell/LoggingSettings.h"
#include "shell/LoggingWindow.h"
#include "shell/Program.h"

int main(int argc, char** argv) {
    using namespace tavimo;
    const StartOptions start = parseStartOptions(argc, argv);
    // The page view's engine will not start its sandbox for root.
    if (::geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    if (start.unattended) drawOffscreenWithoutDisplay();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tavimo"));
    QApplication::setDesktopFileName(QStringLiteral("io.github.brenhold.Tavimo"));

    // An unattended run writes its log to stderr as well, so the journal has it.
    ActivityLogOptions logOptions;
    if (start.unattended) logOptions.echo = stderr;
    ActivityLogFile log(ActivityLogFile::defaultPath(), logOptions);
    InstanceLock instance;
    if (!instance.acquire()) {
        const std::string_view refused = autoExitReason(AutoExit::AlreadyRunning);
        log.line(refused);
        if (!start.unattended) {
            QMessageBox::warning(nullptr, QStringLiteral("Tavimo"),
                                 QString::fromUtf8(refused.data(), refused.size()));
        }
        return static_cast<int>(AutoExit::AlreadyRunning);
    }

    const std::filesystem::path programDir = QCoreApplication::applicationDirPath().toStdString();
    KeychainPasswordStore passwords;
    AppSettings files(AppSettings::chooseConfigDir(programDir), programDir, passwords);
    LoggingSettings settings(files, log);
    const SiteProfile site = files.siteProfile();

    // Off the record: the session cookie lives in memory only, shared by the page view
    // and the request object. The profile outlives every page.
    QWebEngineProfile webProfile;
    QNetworkAccessManager network;
    network.setCookieJar(new SharedCookieJar(webProfile.cookieStore(), &network));
    useSystemProxyRoute(network);
    NetworkRequestFactory networkRequests(network);
    LoggingRequestFactory requests(networkRequests, log, site);
    QtDesktop desktop;

    int exitCode = 0;
    {
        MainWindow window(&webProfile);
        window.setMaker(site.maker);
        window.setTimeScale(testTimeScale(site));
        addActivityLogEntry(window, log.path());
        UnattendedWindow unattended(window);
        LoggingWindow logged(start.unattended ? static_cast<Window&>(unattended) : window, log);
        Program program(logged, desktop, requests, settings, site);
        AutoRun autoRun(program, unattended, log);
        if (start.unattended) exitCode = static_cast<int>(AutoExit::Interrupted);
        // The unattended run starts once the keyring has answered for the saved account.
        const auto runUnattended = [&] { exitCode = static_cast<int>(autoRun.run()); };
        window.setHandlers({[&] {
                                program.windowCreated(start.unattended
                                                          ? std::function<void()>(runUnattended)
                                                          : std::function<void()>());
                            },
                            [&](Unit unit) { program.clicked(unit); },
                            [&](Unit unit) { program.leftButtonDown(unit); },
                            [&](const std::string& url) { desktop.openUrl(url); }});
        window.show();
        QApplication::exec();
        program.exit();
    }
    return exitCode;
}
