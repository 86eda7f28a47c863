#pragma once
// Section "站点" of config.ini as the preferences edit it: each role's value as the file
// holds it, the check that decides whether a value can be used, and the whole section saved
// in one step.
#include <array>
#include <string>
#include <string_view>

#include "core/SiteProfile.h"
#include "settings/ProfileFile.h"

namespace tavimo {

inline constexpr std::array kSiteRoles{Role::SignIn,  Role::Space,  Role::Blog, Role::Community,
                                       Role::SignOut, Role::Avatar, Role::Maker};

// One value per role, in the order of kSiteRoles; an empty value means the built-in default.
using SiteValues = std::array<std::string, kSiteRoles.size()>;

// Why a typed value cannot be used (UTF-8, for the user), or the empty text when it can.
// Every check of a site value goes through here.
std::string siteValueProblem(Role role, std::string_view value);

// The hosts the program works with for these values: a usable value replaces its role's
// built-in default.
SiteProfile siteProfileOf(const SiteValues& values);

// The values as the file holds them (GBK bytes, normally plain ASCII), empty when absent.
SiteValues storedSiteValues(const ProfileFile& file);

// True when no role has a usable value in the file: the program runs on the built-in
// defaults, which are the demo site's loopback ports.
bool usesBuiltInSite(const ProfileFile& file);

// Writes every role's key (an empty value removes the key) into a copy of the file and puts
// the copy in its place, so the section changes whole or not at all; every other line stays,
// and the file keeps its encoding.
// False when the file could not be read or written; the old file is then left as it was.
bool saveSiteValues(const ProfileFile& file, const SiteValues& values);

}  // namespace tavimo
