#pragma once
// Where config.ini is read from, and why there, as the preferences tell the user.
#include <filesystem>

namespace tavimo {

enum class ConfigReason {
    ProgramFolder,          // the program's folder is writable: the portable layout
    InstalledCopy,          // installed under /usr: the user's config folder
    ProgramFolderReadOnly,  // no file can be created beside the program: the user's config folder
};

struct ConfigLocation {
    std::filesystem::path dir;
    ConfigReason reason = ConfigReason::ProgramFolder;

    std::filesystem::path file() const { return dir / "config.ini"; }
};

// The folder AppSettings::chooseConfigDir picks (creating the user's folder as it does), with
// the reason for it.
ConfigLocation locateConfig(const std::filesystem::path& programDir);

}  // namespace tavimo
