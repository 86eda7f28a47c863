#pragma once
// A demo run (--demo): the bundled demo site inside this process on free loopback ports, and
// a run that works it without touching the user's own settings: config.ini lies in a
// temporary folder, and the password lives in memory.
#include <QTemporaryDir>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "core/PasswordStore.h"
#include "core/SiteProfile.h"

namespace tavimo {

namespace demo {
class DemoSite;
}

class DemoRun {
public:
    static constexpr const char* kAccount = "demo";
    static constexpr const char* kPassword = "demo123";

    DemoRun();
    ~DemoRun();

    // A started demo run, its addresses told on stdout; nullptr (told on stderr) when the
    // site cannot listen.
    static std::unique_ptr<DemoRun> startAndTell();

    // Starts the site and prepares the run's settings folder; false when the site cannot
    // listen or the folder cannot be made.
    bool start();

    SiteProfile site() const;
    // The site's addresses, one line per role, for the terminal.
    std::string servingText() const;
    std::filesystem::path settingsFolder() const;
    PasswordStore& passwords() { return m_passwords; }

private:
    class SessionPasswords : public PasswordStore {
    public:
        void save(const std::string& account, const std::string& password, Stored done) override;
        void load(const std::string& account, Loaded done) override;

    private:
        std::map<std::string, std::string> m_entries;
    };

    std::unique_ptr<demo::DemoSite> m_site;
    QTemporaryDir m_folder;
    SessionPasswords m_passwords;
};

}  // namespace tavimo
