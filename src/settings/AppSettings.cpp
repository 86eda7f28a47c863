#include "settings/AppSettings.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "text/Gbk.h"

namespace tavimo {

namespace {

// Section and key names as the file holds them (GBK).
std::string mainSection() { return "相关设置"_gbk; }
std::string siteSection() { return "站点"_gbk; }
std::string accountKey() { return "帐号"_gbk; }
std::string passwordKey() { return "密码"_gbk; }
std::string startKey() { return "留言开始数"_gbk; }
std::string messageKey() { return "留言内容"_gbk; }

// Writable means a file can be created there, whatever the mode bits say.
bool canCreateFileIn(const std::filesystem::path& dir) {
    std::string probe = (dir / ".tavimo-probe.XXXXXX").string();
    const int fd = ::mkstemp(probe.data());
    if (fd < 0) return false;
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

std::filesystem::path userConfigBase() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg != nullptr && xdg[0] == '/') return xdg;  // relative values are ignored, as XDG says
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home != nullptr ? home : "") / ".config";
}

}  // namespace

AppSettings::AppSettings(std::filesystem::path configDir, std::filesystem::path programDir,
                         PasswordStore& passwords)
    : m_config(configDir / "config.ini"),
      m_version(programDir / "version.ini"),
      m_passwords(passwords) {}

std::filesystem::path AppSettings::chooseConfigDir(const std::filesystem::path& programDir) {
    // An installed copy (under /usr, /usr/local included) never keeps settings beside the
    // program, even for root who could write there: that folder belongs to the package.
    const bool installed = programDir.string().rfind("/usr/", 0) == 0;
    if (!installed && canCreateFileIn(programDir)) return programDir;
    const std::filesystem::path base = userConfigBase();
    const std::filesystem::path dir = base / "Tavimo";
    std::error_code error;
    std::filesystem::create_directories(base, error);
    // Owner only: the folder holds the account name and the message text.
    ::mkdir(dir.c_str(), 0700);
    return dir;
}

bool AppSettings::configExists() const { return m_config.exists(); }

AppSettings::Saved AppSettings::load() const {
    Saved saved;
    saved.account = m_config.read(mainSection(), accountKey());
    std::optional<std::string> stored;
    if (!saved.account.empty()) stored = m_passwords.load(saved.account);
    // An older file may still hold the password in plain text until the next login moves it.
    saved.password = stored ? *stored : m_config.read(mainSection(), passwordKey());
    saved.startPosition = m_config.read(mainSection(), startKey());
    saved.message = m_config.read(mainSection(), messageKey());
    return saved;
}

std::string AppSettings::localVersion() const { return m_version.read(mainSection(), "version"); }

SiteProfile AppSettings::siteProfile() const {
    SiteProfile profile;
    for (const Role role : {Role::SignIn, Role::Space, Role::Blog, Role::Community, Role::SignOut,
                            Role::Avatar, Role::Maker}) {
        const std::string value = m_config.read(siteSection(), utf8ToGbk(siteKey(role)));
        if (isValidAuthority(role, value)) profile.authority(role) = value;
    }
    return profile;
}

void AppSettings::saveAccount(const std::string& account) {
    m_config.write(mainSection(), accountKey(), account);
}

bool AppSettings::savePassword(const std::string& account, const std::string& password) {
    const bool kept = m_passwords.save(account, password);
    // An older file's plain-text password is stale once another one has been typed, and
    // it must not stay in clear: it goes whether or not the keyring took the new one.
    if (m_config.exists()) m_config.remove(mainSection(), passwordKey());
    return kept;
}

void AppSettings::saveMessage(const std::string& message) {
    m_config.write(mainSection(), messageKey(), message);
}

void AppSettings::saveStartPosition(const std::string& decimal) {
    m_config.write(mainSection(), startKey(), decimal);
}

}  // namespace tavimo
