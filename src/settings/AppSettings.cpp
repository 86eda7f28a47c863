#include "settings/AppSettings.h"

#include <utility>

#include "settings/EarlierQuotedForm.h"
#include "settings/FileSystem.h"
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

// Why a write failed, as the user is told it.
std::string describe(FileError error) {
    switch (error) {
        case FileError::None:
            break;
        case FileError::NoPermission:
            return "没有写入权限"_gbk;
        case FileError::ReadOnlyDisk:
            return "磁盘是只读的"_gbk;
        case FileError::DiskFull:
            return "磁盘空间不足"_gbk;
        case FileError::NoFolder:
            return "文件夹不存在"_gbk;
        case FileError::NotAFile:
            return "该位置不是一个普通文件"_gbk;
        case FileError::Unreadable:
            return "原文件无法读取"_gbk;
        case FileError::Other:
            return "系统拒绝了写入"_gbk;
    }
    return {};
}

std::string displayPath(const std::filesystem::path& path) {
    const std::u8string utf8 = path.u8string();
    return utf8ToGbk(std::string_view(reinterpret_cast<const char*>(utf8.data()), utf8.size()));
}

void noteInto(std::vector<SettingsStore::WriteProblem>& problems, const ProfileFile& file,
              const WriteResult& result, bool plainPassword = false) {
    if (!result)
        problems.push_back({displayPath(file.path()), describe(result.error), plainPassword});
}

}  // namespace

AppSettings::AppSettings(std::filesystem::path configDir, std::filesystem::path programDir,
                         PasswordStore& passwords)
    : m_config(configDir / "config.ini"),
      m_version(programDir / "version.ini"),
      m_passwords(passwords) {}

bool AppSettings::isInstalledCopy(const std::filesystem::path& programDir) {
    return programDir.string().rfind("/usr/", 0) == 0;
}

std::filesystem::path AppSettings::chooseConfigDir(const std::filesystem::path& programDir) {
    // An installed copy never keeps settings beside the program, even for root who could
    // write there.
    if (!isInstalledCopy(programDir) && files::canCreateFileIn(programDir)) return programDir;
    const std::filesystem::path dir = files::userConfigBase() / "Tavimo";
    // Owner only: the folder holds the account name and the message text.
    files::createPrivateFolder(dir);
    return dir;
}

bool AppSettings::configExists() const { return m_config.exists(); }

AppSettings::Saved AppSettings::load() const {
    Saved saved;
    saved.account = m_config.read(mainSection(), accountKey());
    // An older file may still hold the password in plain text until the next login moves it.
    saved.password = m_config.read(mainSection(), passwordKey());
    saved.startPosition = m_config.read(mainSection(), startKey());
    // Earlier builds quoted a message with line breaks their own way. Only the program writes
    // this key, so a value wholly in that form is what they meant.
    const std::string stored = m_config.readStored(mainSection(), messageKey());
    saved.message = decodeEarlierQuotedForm(stored).value_or(ProfileFile::decodeStored(stored));
    return saved;
}

bool AppSettings::keyringAbsent() const { return m_passwords.keyringAbsent(); }

void AppSettings::loadPassword(const std::string& account, PasswordStore::Loaded done) {
    m_passwords.load(account, std::move(done));
}

std::string AppSettings::localVersion() const { return m_version.read(mainSection(), "version"); }

SiteProfile AppSettings::siteProfile() const {
    SiteProfile profile;
    for (const Role role : {Role::SignIn, Role::Space, Role::Blog, Role::Community, Role::SignOut,
                            Role::Avatar, Role::Maker}) {
        const std::string value = m_config.read(siteSection(), utf8ToGbk(siteKey(role)));
        if (const auto address = parseSiteAddress(role, value)) profile.address(role) = *address;
    }
    return profile;
}

void AppSettings::saveAccount(const std::string& account) {
    note(m_config.write(mainSection(), accountKey(), storedForm(account)));
}

void AppSettings::savePassword(const std::string& account, const std::string& password,
                               PasswordStore::Stored done) {
    // The answer may come after this object is gone: it works on a copy of the file's name
    // and keeps its notes in a list it shares.
    // The keyring holds the text itself, under the account as config.ini holds it.
    m_passwords.save(
        storedForm(account), storedForm(password),
        [config = m_config, problems = m_problems, done = std::move(done)](bool kept) mutable {
            // An older file's plain-text password is stale once another one has
            // been typed and must not stay in clear: it goes once the keyring
            // has answered, whether or not it took the new one. Not before: until
            // then it may be the only copy.
            if (config.exists())
                noteInto(*problems, config, config.remove(mainSection(), passwordKey()), true);
            if (done) done(kept);
        });
}

void AppSettings::saveMessage(const std::string& message) {
    note(m_config.write(mainSection(), messageKey(), storedForm(message)));
}

void AppSettings::saveStartPosition(const std::string& decimal) {
    note(m_config.write(mainSection(), startKey(), decimal));
}

std::vector<AppSettings::WriteProblem> AppSettings::takeWriteProblems() {
    return std::exchange(*m_problems, {});
}

void AppSettings::note(const WriteResult& result) { noteInto(*m_problems, m_config, result); }

}  // namespace tavimo
