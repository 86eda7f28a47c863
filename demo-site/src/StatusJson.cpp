/*
 * Turns a Record into one JSON object for the status port, with one array per kind of event in a
 * fixed order: logins, friend pages, task pages, posts, visits, sign-outs and update checks. Each
 * string goes through quoted, which copies well-formed UTF-8 sequences, escapes quotes,
 * backslashes and control bytes, and writes U+FFFD for each byte that starts no valid sequence.
 * Empty accounts become JSON null through account, except in login records, which always quote
 * what was typed.
 */
#include "StatusJson.h"

#include <cstdio>
#include <string_view>

namespace tavimo::demo {

namespace {

// Length of the well-formed UTF-8 sequence at `i`, or 0.
std::size_t utf8Length(std::string_view s, std::size_t i) {
    const auto b = static_cast<unsigned char>(s[i]);
    // The lead byte sets the length. Continuation bytes 0x80–0xBF, 0xC0, 0xC1 and bytes from 0xF5
    // up never start a sequence, so they give 0. For example, 0xE4 promises 3 bytes, and the two
    // that follow must each match 10xxxxxx.
    std::size_t n = b < 0x80                 ? 1
                    : b >= 0xC2 && b <= 0xDF ? 2
                    : b >= 0xE0 && b <= 0xEF ? 3
                    : b >= 0xF0 && b <= 0xF4 ? 4
                                             : 0;
    // A sequence cut off by the end of the string counts as invalid.
    if (n == 0 || i + n > s.size()) return 0;
    for (std::size_t k = 1; k < n; ++k) {
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 0;
    }
    return n;
}

// A JSON string; bytes that are not UTF-8 (a raw header, say) become U+FFFD.
std::string quoted(std::string_view s) {
    std::string out = "\"";
    for (std::size_t i = 0; i < s.size();) {
        const char c = s[i];
        const std::size_t n = utf8Length(s, i);
        // Only one byte is replaced before scanning resumes, so a truncated E4 B8 at the end gives
        // two U+FFFD: one for E4, and one for B8, which cannot start a sequence itself.
        if (n == 0) {
            out += "\\ufffd";
            ++i;
            continue;
        }
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
            out += escape;
        } else {
            out.append(s.substr(i, n));
        }
        i += n;
    }
    return out + "\"";
}

std::string account(std::string_view name) {
    return name.empty() ? std::string("null") : quoted(name);
}

std::string_view outcomeName(PostResult r) {
    switch (r) {
        case PostResult::Posted:
            return "posted";
        case PostResult::Limit:
            return "limit";
        case PostResult::Refused:
            return "refused";
    }
    // This is reached only for a value outside the three named outcomes.
    return "refused";
}

template <typename T, typename Fn>
void array(std::string& out, std::string_view name, const std::vector<T>& items, Fn item) {
    out += "\"" + std::string(name) + "\":[";
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) out += ",";
        out += "{" + item(items[i]) + "}";
    }
    out += "]";
}

}  // namespace

std::string toJson(const Record& r) {
    std::string out = "{";
    array(out, "logins", r.logins, [](const LoginRecord& l) {
        return "\"account\":" + quoted(l.account) + ",\"ok\":" + (l.ok ? "true" : "false");
    });
    out += ",";
    array(out, "friendPages", r.friendPages, [](const FriendPageFetch& f) {
        return "\"page\":" + std::to_string(f.page) + ",\"account\":" + account(f.account) +
               ",\"referer\":" + quoted(f.referer);
    });
    out += ",";
    array(out, "taskPages", r.taskPages, [](const TaskPageFetch& t) {
        return "\"account\":" + account(t.account) + ",\"referer\":" + quoted(t.referer);
    });
    out += ",";
    array(out, "posts", r.posts, [](const PostRecord& p) {
        return "\"account\":" + account(p.account) + ",\"ownerId\":" + std::to_string(p.ownerId) +
               ",\"message\":" + quoted(p.message) + ",\"outcome\":\"" +
               std::string(outcomeName(p.outcome)) + "\"";
    });
    out += ",";
    array(out, "visits", r.visits, [](const VisitRecord& v) {
        return "\"blogId\":" + std::to_string(v.blogId) + ",\"visitor\":" + account(v.visitor);
    });
    out += ",";
    array(out, "signOuts", r.signOuts,
          [](const SignOutRecord& s) { return "\"account\":" + account(s.account); });
    out += ",";
    array(out, "updateChecks", r.updateChecks,
          [](const UpdateCheckRecord& u) { return "\"versionText\":" + quoted(u.versionText); });
    return out + "}";
}

}  // namespace tavimo::demo
