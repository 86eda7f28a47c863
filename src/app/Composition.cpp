/*
 * Builds and owns the whole program. The constructor wires the members in their declaration order,
 * each taking references to ones built before it, and then installs the window's handlers. show
 * puts the window up, and the window-created handler starts the program (and an unattended day)
 * from the event loop. Signals go through endOnSignal, a second start's request goes through
 * bringUp, and finish or else the destructor runs the program's exit routine once and yields the
 * start's exit code.
 */
#include "app/Composition.h"

#include <QGuiApplication>
#include <functional>

#include "app/DemoRun.h"
#include "app/StartOptions.h"
#include "app/UnattendedTray.h"
#include "platform/system/Activation.h"
#include "platform/system/DailySchedule.h"
#include "platform/system/DesktopNotification.h"
#include "platform/system/KeychainPasswordStore.h"
#include "platform/window/ActivityLogViewer.h"
#include "settings/ProfileFile.h"
#include "settings/SiteSection.h"
#include "shell/SignalEnd.h"

namespace tavimo {

// Initialisers run in declaration order. m_keyring and m_schedule are declared before m_files and
// m_preferences, so passwordStore and dailySchedule may fill them while those are being built.
// m_logged wraps m_unattended in an unattended start, and the real window otherwise.
Composition::Composition(const CompositionSetup& setup, ActivityLogFile& log)
    : m_log(log),
      m_networkRequests(m_network.manager(), setup.seams.requests),
      m_requests(m_networkRequests, log),
      m_desktop(m_downloads, setup.seams.launchBrowser),
      m_files(setup.demo ? setup.demo->settingsFolder() : setup.location.dir, setup.programDir,
              passwordStore(setup)),
      m_settings(m_files, log),
      m_site(setup.demo ? setup.demo->site() : m_files.siteProfile()),
      m_window(&m_webProfile),
      m_logged(setup.unattended ? static_cast<Window&>(m_unattended) : m_window, log),
      m_program(m_logged, m_desktop, m_requests, m_settings, m_site),
      m_autoRun(m_program, m_unattended, log),
      m_preferences(m_window, m_program, m_desktop,
                    {preferencesLocation(setup), setup.demo != nullptr, dailySchedule(setup),
                     log.path(), &m_network.manager(), setup.seams.probeDeadline, &log}),
      m_noSiteNote(m_window, m_site, m_network.manager(), setup.seams.probeDeadline) {
    m_window.setMaker(m_site.maker);
    m_window.setTimeScale(setup.seams.timeScale.value_or(testTimeScale(m_site)));
    if (setup.seams.answerBoxes) m_window.setMessageBoxAnswerer(setup.seams.answerBoxes);
    addActivityLogEntry(m_window, log.path());
    if (setup.demo) m_window.setTitleNote(QStringLiteral("演示模式：帐号 demo  密码 demo123"));
    // An unattended start exits as Interrupted unless runTheDay finishes and replaces the code
    // with the day's outcome.
    if (setup.unattended) m_exitCode = static_cast<int>(AutoExit::Interrupted);
    m_window.setPreferencesHandler([this] { m_preferences.open(); });
    // Only with a socket path can a second start reach this one; bringUp's result goes back to the
    // asker.
    if (!setup.activationSocket.empty()) {
        m_activation = std::make_unique<ActivationListener>(
            QString::fromStdString(setup.activationSocket.string()), [this] { return bringUp(); });
    }

    const bool person = !setup.unattended;
    // The no-site note is only for a person's start, never a demo, and only when config.ini still
    // uses the built-in site.
    const bool noSiteSet =
        person && !setup.demo && usesBuiltInSite(ProfileFile(setup.location.file()));
    const bool openPreferences = person && setup.openPreferences;
    // The unattended run starts once the keyring has answered for the saved account.
    std::function<void()> runUnattended;
    if (setup.unattended) runUnattended = [this] { runTheDay(); };
    // windowCreated gets runUnattended (empty for a person), and m_created is set only after the
    // rest of the created sequence has run.
    m_window.setHandlers({[this, runUnattended, noSiteSet, openPreferences] {
                              m_program.windowCreated(runUnattended);
                              if (noSiteSet) m_noSiteNote.check();
                              if (openPreferences) m_preferences.open();
                              m_created = true;
                          },
                          [this](Unit unit) { m_program.clicked(unit); },
                          [this](Unit unit) { m_program.leftButtonDown(unit); },
                          [this](const std::string& url) { m_desktop.openUrl(url); }});
}

Composition::~Composition() {
    // Covers a Composition destroyed without finish, so the exit routine still runs exactly once.
    if (!m_finished) m_program.exit();
}

// Precedence: a test's store, then the demo run's memory store, otherwise a keyring store owned
// here through m_keyring.
PasswordStore& Composition::passwordStore(const CompositionSetup& setup) {
    if (setup.seams.passwords) return *setup.seams.passwords;
    if (setup.demo) return setup.demo->passwords();
    m_keyring = std::make_unique<KeychainPasswordStore>();
    return *m_keyring;
}

ConfigLocation Composition::preferencesLocation(const CompositionSetup& setup) {
    // A demo run never writes the user's files: its preferences go to its own folder, which
    // goes with it.
    if (setup.demo) return {setup.demo->settingsFolder(), ConfigReason::ProgramFolder};
    return setup.location;
}

DailySchedule* Composition::dailySchedule(const CompositionSetup& setup) {
    // A demo run leaves the user's timer alone.
    if (!setup.seams.offerDailyRun || setup.demo) return nullptr;
    if (setup.seams.schedule) return setup.seams.schedule;
    m_schedule = std::make_unique<DailySchedule>();
    return m_schedule.get();
}

void Composition::runTheDay() {
    // The tray shows for the length of the run and is hidden once run returns the day's outcome.
    UnattendedTray tray(m_window, m_autoRun);
    tray.show();
    const AutoExit code = m_autoRun.run();
    tray.hide();
    m_exitCode = static_cast<int>(code);
    // Whoever set the run up hears how the day went, without opening the log.
    const QString title = code == AutoExit::Done ? QStringLiteral("Tavimo：今天的自动运行已完成")
                                                 : QStringLiteral("Tavimo：今天的自动运行有问题");
    QString body = QString::fromStdString(daySummary(m_program.context().tally));
    // For a day that went wrong, the reason and exit code go above the tally summary; a good day
    // shows the summary alone.
    if (code != AutoExit::Done) {
        body = QString::fromUtf8(autoExitReason(code).data(),
                                 static_cast<qsizetype>(autoExitReason(code).size())) +
               QStringLiteral("（退出码 %1）\n").arg(m_exitCode) + body;
    }
    notifyDesktop(title, body);
}

// A second start asked to see this one: the window comes up in front, where a person sees it.
bool Composition::bringUp() {
    // On the offscreen platform nobody can see a window, so the asker is told false.
    if (QGuiApplication::platformName() == u"offscreen") return false;
    m_window.bringToFront();
    return true;
}

void Composition::closeOnSignal(const QString& signalName) {
    // With the window already closed the program is ending anyway, so the signal is only ignored.
    if (m_window.isClosed()) return;
    m_log.line("收到信号 " + signalName.toStdString() + "，像关闭窗口一样结束");
    endOnSignal(m_program.context());
}

void Composition::show() { m_window.show(); }

int Composition::finish() {
    // m_finished keeps the destructor from running the exit routine a second time.
    if (!m_finished) m_program.exit();
    m_finished = true;
    return m_exitCode;
}

}  // namespace tavimo
