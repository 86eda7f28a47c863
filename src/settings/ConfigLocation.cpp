/*
 * Pairs the folder AppSettings::chooseConfigDir picks with the reason the preferences show for it.
 */
#include "settings/ConfigLocation.h"

#include "settings/AppSettings.h"

namespace tavimo {

ConfigLocation locateConfig(const std::filesystem::path& programDir) {
    ConfigLocation location{AppSettings::chooseConfigDir(programDir)};
    if (location.dir == programDir) {
        location.reason = ConfigReason::ProgramFolder;
    } else if (AppSettings::isInstalledCopy(programDir)) {
        location.reason = ConfigReason::InstalledCopy;
    } else {
        location.reason = ConfigReason::ProgramFolderReadOnly;
    }
    return location;
}

}  // namespace tavimo
