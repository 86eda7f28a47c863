#pragma once
// The program as it ships, put together: the page view's profile and the one network that
// shares its cookies, the request objects and their log, the settings and theirs, the window
// (and the unattended one), the handlers, the daily run, the preferences and the no-site
// note. main builds it, and so do the integration tests: what they try is what ships.
#include <QWebEngineProfile>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>

#include "app/NoSiteNote.h"
#include "app/PreferencesOpener.h"
#include "platform/network/FileDownload.h"
#include "platform/network/NetworkRequestFactory.h"
#include "platform/network/SiteNetwork.h"
#include "platform/system/QtDesktop.h"
#include "platform/system/SignalWatcher.h"
#include "platform/window/MainWindow.h"
#include "settings/ActivityLogFile.h"
#include "settings/AppSettings.h"
#include "settings/ConfigLocation.h"
#include "shell/AutoRun.h"
#include "shell/LoggingRequests.h"
#include "shell/LoggingSettings.h"
#include "shell/LoggingWindow.h"
#include "shell/Program.h"
#include "shell/UnattendedWindow.h"

namespace tavimo {

class ActivationListener;
class DailySchedule;
class DemoRun;

// What a test may change. The program runs with the defaults.
struct Seams {
    std::optional<double> timeScale;  // delays wait ms * scale; default: TAVIMO_TIME_SCALE
    MainWindow::MessageBoxAnswerer answerBoxes;  // none: real boxes
    QtDesktop::Launcher launchBrowser;           // none: the desktop's browser
    PasswordStore* passwords = nullptr;          // none: the keyring (a demo run: its own)
    RequestLimits requests;
    std::chrono::milliseconds probeDeadline = std::chrono::seconds(4);
    bool offerDailyRun = true;          // the preferences' 每天自动运行 group
    DailySchedule* schedule = nullptr;  // none: the user's systemd timer
};

struct CompositionSetup {
    bool unattended = false;       // --auto
    bool openPreferences = false;  // --preferences
    ConfigLocation location;       // where config.ini is read and written
    std::filesystem::path programDir;
    DemoRun* demo = nullptr;  // a demo run works its own site, with its own settings
    // Where a second start asks this one to show its window; none: no one asks.
    std::filesystem::path activationSocket;
    Seams seams;
};

class Composition {
public:
    Composition(const CompositionSetup& setup, ActivityLogFile& log);
    ~Composition();
    Composition(const Composition&) = delete;
    Composition& operator=(const Composition&) = delete;

    // Shows the window; the window-created sequence (and an unattended run after it) starts
    // from the event loop.
    void show();
    bool created() const { return m_created; }
    // Once the event loop has ended: the exit routine, and this start's exit status.
    int finish();

    MainWindow& window() { return m_window; }
    Program& program() { return m_program; }
    PreferencesOpener& preferences() { return m_preferences; }
    NoSiteNote& noSiteNote() { return m_noSiteNote; }
    SiteNetwork& network() { return m_network; }

private:
    PasswordStore& passwordStore(const CompositionSetup& setup);
    DailySchedule* dailySchedule(const CompositionSetup& setup);
    static ConfigLocation preferencesLocation(const CompositionSetup& setup);
    // The unattended run, then the day's notification.
    void runTheDay();
    bool bringUp();
    void closeOnSignal(const QString& signalName);

    ActivityLogFile& m_log;
    // Off the record: the session cookie lives in memory only, shared by the page view and
    // the request object. The profile outlives every page.
    QWebEngineProfile m_webProfile;
    SiteNetwork m_network{&m_webProfile};
    NetworkRequestFactory m_networkRequests;
    LoggingRequestFactory m_requests;
    FileDownload m_downloads{m_network.manager()};
    QtDesktop m_desktop;
    std::unique_ptr<PasswordStore> m_keyring;
    AppSettings m_files;
    LoggingSettings m_settings;
    SiteProfile m_site;
    MainWindow m_window;
    UnattendedWindow m_unattended{m_window};
    LoggingWindow m_logged;
    Program m_program;
    AutoRun m_autoRun;
    std::unique_ptr<DailySchedule> m_schedule;
    PreferencesOpener m_preferences;
    NoSiteNote m_noSiteNote;
    std::unique_ptr<ActivationListener> m_activation;
    SignalWatcher m_signals{[this](const QString& name) { closeOnSignal(name); }};
    bool m_created = false;
    bool m_finished = false;
    int m_exitCode = 0;
};

}  // namespace tavimo
