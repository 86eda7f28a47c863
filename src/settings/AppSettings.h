#pragma once
// The program's settings: config.ini (section "相关设置": account, message text, start
// position; section "站点": the site's hosts), version.ini, and the password in the keyring.
#include <filesystem>
#include <memory>
#include <string>

#include "core/PasswordStore.h"
#include "core/SettingsStore.h"
#include "core/SiteProfile.h"
#include "settings/ProfileFile.h"

namespace tavimo {

class AppSettings : public SettingsStore {
public:
    // config.ini lies in `configDir`, version.ini in `programDir`.
    AppSettings(std::filesystem::path configDir, std::filesystem::path programDir,
                PasswordStore& passwords);

    // The program directory when a file can be created there (the portable layout), else
    // $XDG_CONFIG_HOME/Tavimo (default ~/.config/Tavimo), created owner-only as needed.
    static std::filesystem::path chooseConfigDir(const std::filesystem::path& programDir);
    // A copy installed under /usr (/usr/local included): its folder belongs to the package.
    static bool isInstalledCopy(const std::filesystem::path& programDir);

    bool configExists() const override;

    // The four remembered values as the file holds them; the password only while an older
    // file still keeps its "密码" key.
    Saved load() const override;
    // The keyring's answer for the account, passed on as it comes.
    void loadPassword(const std::string& account, PasswordStore::Loaded done) override;
    bool keyringAbsent() const override;

    std::string localVersion() const override;  // version.ini, "相关设置" / "version"
    SiteProfile siteProfile() const;  // section "站点"; missing or malformed keys take the defaults

    void saveAccount(const std::string& account) override;
    // Into the keyring, in the background. An older file's "密码" key is removed once the
    // keyring has answered, either way (it is stale and in clear); `done` learns whether the
    // keyring kept the password. When it did not, the password is written nowhere.
    void savePassword(const std::string& account, const std::string& password,
                      PasswordStore::Stored done) override;
    void saveMessage(const std::string& message) override;
    void saveStartPosition(const std::string& decimal) override;

    std::vector<WriteProblem> takeWriteProblems() override;

    const ProfileFile& configFile() const { return m_config; }

private:
    void note(const WriteResult& result);

    ProfileFile m_config;
    ProfileFile m_version;
    PasswordStore& m_passwords;
    // Shared with the keyring's answers, which may come after this object is gone.
    std::shared_ptr<std::vector<WriteProblem>> m_problems =
        std::make_shared<std::vector<WriteProblem>>();
};

}  // namespace tavimo
