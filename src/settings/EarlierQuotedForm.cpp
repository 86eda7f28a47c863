#include "settings/EarlierQuotedForm.h"

namespace tavimo {

std::optional<std::string> decodeEarlierQuotedForm(std::string_view stored) {
    if (stored.size() < 2 || stored.front() != '"' || stored.back() != '"') return std::nullopt;
    const std::string_view inside = stored.substr(1, stored.size() - 2);
    std::string text;
    text.reserve(inside.size());
    // Byte by byte, as the escapes were made: a GBK trail byte "\" was doubled too.
    for (std::size_t i = 0; i < inside.size(); ++i) {
        const char c = inside[i];
        if (c == '"') return std::nullopt;  // an earlier build escaped every quote
        if (c != '\\') {
            text += c;
            continue;
        }
        if (++i == inside.size()) return std::nullopt;
        switch (inside[i]) {
            case '\\':
            case '"':
                text += inside[i];
                break;
            case 'r':
                text += '\r';
                break;
            case 'n':
                text += '\n';
                break;
            default:
                return std::nullopt;  // a backslash an earlier build never wrote
        }
    }
    return text;
}

}  // namespace tavimo
