#pragma once
// The whole program in-process, built by the composition main builds, against the demo site
// on free ports: the real window with its delays scaled down, the real network with the
// shared cookie store and page view, real settings files (and the built version.ini) and the
// activity log in a temporary program folder. Only the keyring (a memory store that answers
// when the test says), the browser launch and the message boxes (answered, and recorded) are
// stood in for, through the composition's seams.
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/Composition.h"
#include "demo-site/DemoSite.h"
#include "support/FakePasswordStore.h"
#include "support/FakeSite.h"
#include "support/TempFolder.h"

namespace tavimo::test {

struct RigOptions {
    double timeScale = 0.001;
    demo::DemoSiteOptions site;
    // Roles served by another server than the demo site ("host:port"), e.g. one that misbehaves.
    std::map<Role, std::string> elsewhere;
    RequestLimits requests;
    // False: config.ini sets no site, and the program runs on its built-in hosts.
    bool writeSite = true;
};

class ProgramRig {
public:
    // How long the preferences' test and the start's note wait for a host here.
    static constexpr std::chrono::milliseconds kProbeDeadline{1500};

    // The demo site starts on free ports with `options`; config.ini's [站点] points at them.
    explicit ProgramRig(double timeScale = 0.001, demo::DemoSiteOptions options = {});
    explicit ProgramRig(RigOptions options);
    ~ProgramRig();

    demo::DemoSite& site() { return *m_site; }
    MainWindow& window() { return m_program->window(); }
    Program& program() { return m_program->program(); }
    PreferencesOpener& preferences() { return m_program->preferences(); }
    NoSiteNote& noSiteNote() { return m_program->noSiteNote(); }
    std::filesystem::path configPath() const { return m_folder.path() / "config.ini"; }
    std::filesystem::path logPath() const { return m_folder.path() / "activity.log"; }
    const std::filesystem::path& folder() const { return m_folder.path(); }
    FakePasswordStore passwords;
    // The daily run's group in the preferences, when a test gives one (never the real
    // systemctl). Read by start().
    DailySchedule* schedule = nullptr;
    std::vector<std::string> boxes;   // every message box text (UTF-8), in order
    std::vector<std::string> opened;  // every URL sent to the browser

    // Builds the program on the folder's settings, shows the window and waits for the
    // window-created sequence. Called by the constructor; call again to "restart".
    void start();

    // As a person: type into a box (replacing its text), click a button, tick the check box.
    void type(const char* unitName, const std::string& utf8);
    void click(const char* unitName);
    void tick(const char* unitName);
    QWidget* unit(const char* unitName);
    std::string status();  // the status line's text

    // Logs in with the demo account: types both boxes and clicks 登陆 (the harvest runs in the
    // click).
    void login(const std::string& account = "demo", const std::string& password = "demo123");
    // config.ini's value (UTF-8) of a key of section "相关设置".
    std::string saved(const std::string& keyUtf8) const;

private:
    TempFolder m_folder{"tavimo-rig"};
    std::unique_ptr<demo::DemoSite> m_site;
    ActivityLogFile m_log{m_folder.path() / "activity.log"};
    std::unique_ptr<Composition> m_program;
    double m_timeScale;
    RequestLimits m_limits;
};

}  // namespace tavimo::test
