/*
 * Reads the command line and environment before the application object exists. Each flag is OR-ed
 * over all arguments, so order and repeats do not matter. main calls parseStartOptions, then
 * startOptionsAnswer to end early on --help or --version, then drawOffscreenWithoutDisplay for an
 * unattended run, and later unknownOptions on what Qt leaves. testTimeScale shortens delays only
 * against a site wholly on this machine.
 */
#include "app/StartOptions.h"

#include <cstdlib>
#include <string_view>

namespace tavimo {

namespace {

// An empty value, as after DISPLAY=, counts as unset.
bool isSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] != '\0';
}

// Must list the same spellings that parseStartOptions checks; one accepted there but missing here
// would also be reported as unknown.
bool isOurs(std::string_view argument) {
    return argument == "--auto" || argument == "--demo" || argument == "--preferences" ||
           argument == "--help" || argument == "-h" || argument == "--version";
}

bool onThisMachine(const SiteAddress& address) {
    const std::string_view host = address.host;
    return host == "localhost" || host == "[::1]" || host.substr(0, 4) == "127.";
}

QString startOptionsUsage() {
    return QStringLiteral(
        "Usage: tavimo [--demo] [--preferences] [--auto]\n"
        "       tavimo --help | --version\n"
        "  --demo         work the bundled demo site (account demo, password demo123) on free\n"
        "                 loopback ports inside this process; nothing of it is saved\n"
        "  --preferences  open the preferences (the site's hosts) once the window is up\n"
        "  --auto         the daily run without a person\n"
        "  -h, --help     print these options and end\n"
        "  --version      print the program's version and end\n"
        "See man tavimo for the daily run's exit statuses and the files it uses.\n");
}

}  // namespace

StartOptions parseStartOptions(int argc, char** argv) {
    StartOptions options;
    // Every other argument is left to the application object (Qt's -platform and the like).
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument(argv[i]);
        options.unattended = options.unattended || argument == "--auto";
        options.demo = options.demo || argument == "--demo";
        options.preferences = options.preferences || argument == "--preferences";
        options.help = options.help || argument == "--help" || argument == "-h";
        options.version = options.version || argument == "--version";
    }
    return options;
}

QStringList unknownOptions(const QStringList& arguments) {
    QStringList unknown;
    // Index 0 is the program's own path, so the loop starts at 1.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (!isOurs(arguments[i].toStdString())) unknown << arguments[i];
    }
    return unknown;
}

QString startOptionsAnswer(const StartOptions& options) {
    // Help is checked first, so giving both --help and --version prints only the usage.
    if (options.help) return startOptionsUsage();
    // The build passes the project's version, so it is written down in one place only.
    if (options.version) return QStringLiteral("tavimo " TAVIMO_VERSION "\n");
    return {};
}

void drawOffscreenWithoutDisplay() {
    // A value already set for any of the three is left alone, so the caller's own platform choice
    // wins. The overwrite flag below is reached only when QT_QPA_PLATFORM is unset or empty.
    if (isSet("DISPLAY") || isSet("WAYLAND_DISPLAY") || isSet("QT_QPA_PLATFORM")) return;
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
}

double testTimeScale(const SiteProfile& site) {
    const char* text = std::getenv("TAVIMO_TIME_SCALE");
    if (text == nullptr) return 1.0;
    char* end = nullptr;
    const double scale = std::strtod(text, &end);
    // strtod must use the whole text and give a value in (0, 1]. "0.5" gives 0.5. "0.5x", "", "0",
    // "2" and "nan" all fall back to 1.0; a NaN fails both comparisons.
    if (end == text || *end != '\0' || !(scale > 0.0 && scale <= 1.0)) return 1.0;
    for (const Role role : {Role::SignIn, Role::Space, Role::Blog, Role::Community, Role::SignOut,
                            Role::Avatar, Role::Maker}) {
        // A single role whose host is not on this machine keeps the full pacing.
        if (!onThisMachine(site.address(role))) return 1.0;
    }
    return scale;
}

}  // namespace tavimo
