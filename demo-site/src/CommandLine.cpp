/*
 * Turns the executable's arguments into DemoSiteOptions. Every flag except --help takes the next
 * argument as its value. The first problem stops parsing, leaving a message in error and the
 * options read so far. The eight port flags share one table of member pointers, so a single loop
 * sets whichever port field is named. servingText prints one padded line per role, and the status
 * line borrows the sign-in host's scheme.
 */
#include "demo-site/CommandLine.h"

#include <array>
#include <charconv>
#include <optional>

#include "WireText.h"

namespace tavimo::demo {

namespace {

// The member pointer lets one loop write any of the eight Ports fields.
struct PortFlag {
    std::string_view flag;
    int Ports::*port;
};

constexpr std::array<PortFlag, 8> kPortFlags{{
    {"--port-status", &Ports::status},
    {"--port-signin", &Ports::signIn},
    {"--port-space", &Ports::space},
    {"--port-blog", &Ports::blog},
    {"--port-community", &Ports::community},
    {"--port-signout", &Ports::signOut},
    {"--port-avatar", &Ports::avatar},
    {"--port-maker", &Ports::maker},
}};

// The whole text must be digits within 0..max. "12x" fails the end check, "-3" fails value < 0,
// and a sign, a blank or an overflow fail from_chars, e.g. number("65536", 65535) gives nullopt.
std::optional<int> number(std::string_view text, int max) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size() || value < 0 || value > max)
        return std::nullopt;
    return value;
}

}  // namespace

CommandLine parseCommandLine(std::span<const std::string_view> args) {
    CommandLine result;
    auto& o = result.options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view flag = args[i];
        // Help does not end parsing, so a later bad flag still sets error.
        if (flag == "--help" || flag == "-h") {
            result.help = true;
            continue;
        }
        // A flag in last place with no value gets this message, even when the flag itself is
        // unknown.
        if (i + 1 >= args.size()) {
            result.error = "missing value for " + std::string(flag);
            return result;
        }
        // The value is consumed here so the loop skips it. A value that looks like a flag is taken
        // as is, e.g. "--account --help" makes the account "--help".
        const std::string_view value = args[++i];
        bool known = true;
        if (flag == "--account") {
            o.account = value;
        } else if (flag == "--password") {
            o.password = value;
        } else if (flag == "--version-text") {
            o.versionText = value;
        } else if (flag == "--login-redirect") {
            // Only these two words are accepted, and with neither flag the answer stays
            // LoginAnswer::Page.
            if (value == "space") {
                o.loginAnswer = LoginAnswer::RedirectToSpace;
            } else if (value == "loop") {
                o.loginAnswer = LoginAnswer::RedirectLoop;
            } else {
                result.error = "--login-redirect needs space or loop, not " + std::string(value);
                return result;
            }
        } else if (flag == "--tls-cert") {
            o.tlsCertFile = value;
        } else if (flag == "--tls-key") {
            o.tlsKeyFile = value;
        } else if (flag == "--friends") {
            // The cap of 1'000'000 keeps the count in int range.
            const auto count = number(value, 1'000'000);
            if (!count) {
                result.error =
                    "--friends needs a whole number of 0 or more, not " + std::string(value);
                return result;
            }
            // Any number, 0 included, replaces the default of -1 that lists every seed friend.
            o.friendCount = *count;
        } else if (flag == "--task-users") {
            const auto count = number(value, 1'000'000);
            if (!count) {
                result.error =
                    "--task-users needs a whole number of 0 or more, not " + std::string(value);
                return result;
            }
            o.taskUserCount = *count;
        } else if (flag == "--daily-limit") {
            const auto limit = number(value, 1'000'000);
            if (!limit) {
                result.error =
                    "--daily-limit needs a whole number of 0 or more, not " + std::string(value);
                return result;
            }
            o.dailyLimit = *limit;
        } else {
            known = false;
            // known is reset to true only when a table entry matches, so an unlisted flag falls
            // through to the error below.
            for (const auto& p : kPortFlags) {
                if (p.flag != flag) continue;
                const auto port = number(value, 65535);
                if (!port) {
                    result.error = std::string(flag) + " needs a port from 0 to 65535, not " +
                                   std::string(value);
                    return result;
                }
                // A flag given twice keeps its last value.
                o.ports.*p.port = *port;
                known = true;
            }
        }
        if (!known) {
            result.error = "unknown flag " + std::string(flag);
            return result;
        }
    }
    // The pair check runs after every flag is read. It sets error but still returns the filled
    // options.
    if (o.tlsCertFile.empty() != o.tlsKeyFile.empty())
        result.error = "--tls-cert and --tls-key go together";
    return result;
}

std::string usageText() {
    return "Usage: tavimo-demo-site [flags]\n"
           "Serves the blog site's pages on 127.0.0.1 for Tavimo until SIGINT or SIGTERM.\n\n"
           "  --port-status N      status JSON (default 18080)\n"
           "  --port-signin N      sign-in host (default 18081)\n"
           "  --port-space N       personal-space host (default 18082)\n"
           "  --port-blog N        blog host (default 18083)\n"
           "  --port-community N   community host (default 18084)\n"
           "  --port-signout N     sign-out host (default 18085)\n"
           "  --port-avatar N      avatar images, addressed as localhost (default 18086)\n"
           "  --port-maker N       maker's site and update file (default 18087)\n"
           "                       a port of 0 picks a free one\n"
           "  --account NAME       the account's name (default demo)\n"
           "  --password PW        its password (default demo123)\n"
           "  --version-text T     the update file's text (default 1.292)\n"
           "  --daily-limit N      accepted messages per account per day (default 100)\n"
           "  --friends N          list only the first N of the 25 seed friends\n"
           "  --task-users N       list only the first N of the 12 check-in users\n"
           "  --login-redirect space  a good login answers 302 to the personal space, whose\n"
           "                       reply sets a second session cookie the friend pages need\n"
           "  --login-redirect loop   the login address redirects to itself, forever\n"
           "  --tls-cert FILE      serve https with this PEM certificate (with --tls-key)\n"
           "  --tls-key FILE       and this PEM private key\n"
           "  --help               this text\n";
}

std::string servingText(const Ports& ports, const Authorities& hosts) {
    const auto line = [](std::string_view role, const std::string& url) {
        std::string padded(role);
        // Padding to 12 columns lines up the URLs, e.g. "sign-in" becomes "sign-in" plus five
        // blanks.
        padded.resize(12, ' ');
        return padded + url + "\n";
    };
    const std::string signIn = origin(hosts.signIn);
    const std::string scheme = signIn.substr(0, signIn.find("://"));
    return line("status", scheme + "://127.0.0.1:" + std::to_string(ports.status) + "/status") +
           line("sign-in", signIn + "/login.aspx") + line("space", origin(hosts.space) + "/") +
           line("blog", origin(hosts.blog) + "/") +
           line("community", origin(hosts.community) + "/") +
           line("sign-out", origin(hosts.signOut) + "/quit.aspx") +
           line("avatar", origin(hosts.avatar) + "/avatar/") +
           line("maker", origin(hosts.maker) + "/");
}

}  // namespace tavimo::demo
