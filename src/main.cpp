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
#include <iostream>
#include <memory>

#include "platform/ActivityLogViewer.h"
#include "platform/DailySchedule.h"
#include "platform/DemoRun.h"
#include "platform/InstanceLock.h"
#include "platform/KeychainPasswordStore.h"
#include "platform/MainWindow.h"
#include "platform/NetworkRequestFactory.h"
#include "platform/NoSiteNote.h"
#include "platform/PageViewDrawing.h"
#include "platform/Preferences.h"
#include "platform/QtDesktop.h"
#include "platform/SharedCookieJar.h"
#include "platform/StartOptions.h"
#include "platform/SystemProxyRoute.h"
#include "settings/ActivityLogFile.h"
#include "settings/AppSettings.h"
#include "settings/SiteSection.h"
#include "shell/AutoRun.h"
#include "shell/LoggingRequests.h"
#include "shell/LoggingSettings.h"
#include "shell/LoggingWindow.h"
#include "shell/Program.h"

int main(int argc, char** argv) {
    using namespace tavimo;
    // --help is answered before the lock, the log and the QApplication exist, so it prints the
    // usage and exits 0 even while another instance runs.
    const StartOptions start = parseStartOptions(argc, argv);
    if (start.help) {
        std::cout << startOptionsUsage().toStdString();
        return 0;
    }
    // The page view's engine will not start its sandbox for root.
    if (::geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    if (start.unattended) drawOffscreenWithoutDisplay();
    QApplication app(argc, argv);
    drawPageViewWithoutSoftwareOpenGl();
    QApplication::setApplicationName(QStringLiteral("Tavimo"));
    QApplication::setDesktopFileName(QStringLiteral("io.github.brenhold.Tavimo"));
    // Unknown options only draw a warning on stderr; the run goes on.
    for (const QString& unknown : unknownOptions(QCoreApplication::arguments()))
        std::cerr << "tavimo: ignoring unknown option " << unknown.toStdString() << "\n";

    // An unattended run writes its log to stderr as well, so the journal has it.
    ActivityLogOptions logOptions;
    if (start.unattended) logOptions.echo = stderr;
    ActivityLogFile log(ActivityLogFile::defaultPath(), logOptions);
    InstanceLock instance;
    // A second instance logs the refusal and shows a box only to a person. It exits with
    // AutoExit::AlreadyRunning's code before any demo site, keyring or network is set up.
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
    const ConfigLocation location = locateConfig(programDir);
    std::unique_ptr<DemoRun> demo;
    // A demo that cannot listen ends the run with 1. Otherwise its settings folder, password store
    // and site replace the real ones below.
    if (start.demo) {
        demo = std::make_unique<DemoRun>();
        if (!demo->start()) {
            std::cerr << "tavimo: the demo site cannot listen on 127.0.0.1\n";
            return 1;
        }
        std::cout << "Tavimo demo run, account demo, password demo123:\n"
                  << demo->servingText() << std::flush;
    }
    KeychainPasswordStore keyring;
    AppSettings files(demo ? demo->settingsFolder() : location.dir, programDir,
                      demo ? demo->passwords() : keyring);
    LoggingSettings settings(files, log);
    const SiteProfile site = demo ? demo->site() : files.siteProfile();
    const bool person = !start.unattended;
    // The no-site note is only for a person's non-demo run whose profile file still uses the
    // built-in site.
    const bool noSiteSet = person && !demo && usesBuiltInSite(ProfileFile(location.file()));

    // Off the record: the session cookie lives in memory only, shared by the page view
    // and the request object. The profile outlives every page.
    QWebEngineProfile webProfile;
    QNetworkAccessManager network;
    // The jar is created with &network as its Qt parent, so the manager deletes it.
    network.setCookieJar(new SharedCookieJar(webProfile.cookieStore(), &network));
    useSystemProxyRoute(network);
    NetworkRequestFactory networkRequests(network);
    LoggingRequestFactory requests(networkRequests, log, site);
    QtDesktop desktop;

    // Declared outside the block so the code set during the run survives the window's destruction.
    int exitCode = 0;
    {
        // The block ends before webProfile and network go out of scope, so the window and
        // everything built on it are destroyed first.
        MainWindow window(&webProfile);
        window.setMaker(site.maker);
        window.setTimeScale(testTimeScale(site));
        addActivityLogEntry(window, log.path());
        UnattendedWindow unattended(window);
        // For an unattended run the workflows see the window through UnattendedWindow; in both
        // cases LoggingWindow sits in front.
        LoggingWindow logged(start.unattended ? static_cast<Window&>(unattended) : window, log);
        Program program(logged, desktop, requests, settings, site);
        AutoRun autoRun(program, unattended, log);
        // An unattended run reports Interrupted unless autoRun.run() returns and overwrites the
        // code, as when the window is closed first.
        if (start.unattended) exitCode = static_cast<int>(AutoExit::Interrupted);
        if (demo) window.setTitleNote(QStringLiteral("演示模式：帐号 demo  密码 demo123"));
        DailySchedule schedule;
        // The daily schedule is offered only outside the demo.
        Preferences preferences(
            window, program, desktop,
            {location, demo != nullptr, demo ? nullptr : &schedule, log.path()});
        NoSiteNote noSiteNote(window, site);
        window.setPreferencesHandler([&] { preferences.open(); });
        // The unattended run starts once the keyring has answered for the saved account.
        const auto runUnattended = [&] { exitCode = static_cast<int>(autoRun.run()); };
        // Four handlers, in order: window created, click, left button down, and a URL to open on
        // the desktop. windowCreated receives runUnattended only for an unattended start, and an
        // empty function otherwise.
        window.setHandlers({[&] {
                                program.windowCreated(start.unattended
                                                          ? std::function<void()>(runUnattended)
                                                          : std::function<void()>());
                                if (noSiteSet) noSiteNote.check();
                                if (person && start.preferences) preferences.open();
                            },
                            [&](Unit unit) { program.clicked(unit); },
                            [&](Unit unit) { program.leftButtonDown(unit); },
                            [&](const std::string& url) { desktop.openUrl(url); }});
        window.show();
        QApplication::exec();
        // Runs after the event loop ends but while the window still exists.
        program.exit();
    }
    return exitCode;
}
