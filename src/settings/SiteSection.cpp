/*
 * Reads, checks and saves the site section of the settings file. Each role's value is read under a
 * GBK-encoded section name and key, checked by siteValueProblem(), and turned into a SiteProfile.
 * A save edits a hidden sibling copy of the file, and that copy's bytes then replace the file in
 * one step.
 */
#include "settings/SiteSection.h"

#include <filesystem>

#include "settings/FileSystem.h"
#include "text/Gbk.h"

namespace tavimo {

namespace {

std::string siteSection() { return "站点"_gbk; }
// Keys are passed to ProfileFile as GBK bytes, like the section name.
std::string keyOf(Role role) { return utf8ToGbk(siteKey(role)); }

// The sibling the section is edited in before it replaces the file.
std::filesystem::path stagedCopy(const std::filesystem::path& path) {
    // Example: /home/u/config.ini is staged as /home/u/.config.ini.site, beside it in the same
    // folder.
    return path.parent_path() / ("." + path.filename().string() + ".site");
}

}  // namespace

std::string siteValueProblem(Role role, std::string_view value) {
    // An empty value means the built-in default, so it never has a problem.
    if (value.empty() || parseSiteAddress(role, value)) return {};
    // Avatar adds a rule on top of the general parse, so a value that only the role-free parse
    // accepts gets the Avatar-specific message.
    if (role == Role::Avatar && parseSiteAddress(value)) {
        return "主机名至少要四个字符：打卡页按它找头像";
    }
    return "格式不对：应为“主机:端口”或“https://主机:端口”，不带路径";
}

SiteProfile siteProfileOf(const SiteValues& values) {
    SiteProfile profile;
    for (std::size_t i = 0; i < kSiteRoles.size(); ++i) {
        // An unusable value is skipped without a word, and its role keeps the default.
        if (const auto address = parseSiteAddress(kSiteRoles[i], values[i])) {
            profile.address(kSiteRoles[i]) = *address;
        }
    }
    return profile;
}

SiteValues storedSiteValues(const ProfileFile& file) {
    SiteValues values;
    for (std::size_t i = 0; i < kSiteRoles.size(); ++i) {
        values[i] = file.read(siteSection(), keyOf(kSiteRoles[i]));
    }
    return values;
}

bool usesBuiltInSite(const ProfileFile& file) {
    const SiteValues values = storedSiteValues(file);
    for (std::size_t i = 0; i < kSiteRoles.size(); ++i) {
        // A value that fails the check counts as absent, so a file holding only unusable values
        // still runs on the defaults.
        if (!values[i].empty() && siteValueProblem(kSiteRoles[i], values[i]).empty()) return false;
    }
    return true;
}

bool saveSiteValues(const ProfileFile& file, const SiteValues& values) {
    FileError why = FileError::None;
    const auto original = files::readAll(file.path(), why);
    // Any read failure ends the save before anything is touched.
    if (!original) return false;
    bool anyValue = false;
    for (const std::string& value : values) anyValue = anyValue || !value.empty();
    // Nothing to change in a file that does not exist: none is created for the defaults.
    if (!anyValue && !file.exists()) return true;

    // The copy holds the file's bytes, so the settings file code keeps its encoding.
    const std::filesystem::path staged = stagedCopy(file.path());
    // The copy starts as the original bytes. Each later step runs only while written holds, so the
    // first failure stops the rest.
    bool written = files::replace(staged, *original) == FileError::None;
    ProfileFile copy(staged);
    for (std::size_t i = 0; written && i < kSiteRoles.size(); ++i) {
        const std::string key = keyOf(kSiteRoles[i]);
        written = static_cast<bool>(values[i].empty() ? copy.remove(siteSection(), key)
                                                      : copy.write(siteSection(), key, values[i]));
    }
    const auto edited = written ? files::readAll(staged, why) : std::nullopt;
    // Only the finished copy's bytes replace the real file. After any earlier failure the file
    // stays untouched.
    written = edited && files::replace(file.path(), *edited) == FileError::None;
    std::error_code ignored;
    // The copy is removed whether or not the save succeeded.
    std::filesystem::remove(staged, ignored);
    return written;
}

}  // namespace tavimo
