/*
 * Reads what a browser sends (form bodies, Cookie headers, numeric ids) and writes text for HTML
 * and for origins. parseForm splits a body on "&" and then on the first "=", runs each part
 * through percentDecode and rejects the whole form when any name or value fails decoding or the
 * GBK byte check. The other helpers stand alone and share no state.
 */
#include "WireText.h"

namespace tavimo::demo {

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

bool inRange(unsigned char b, unsigned lo, unsigned hi) { return b >= lo && b <= hi; }

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

}  // namespace

std::optional<std::string> percentDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%') {
            // Needs two more bytes after the "%": "a%4" (size 3, i=1) fails here, while "a%41"
            // (size 4, i=1) decodes to "aA".
            if (i + 2 >= text.size()) return std::nullopt;
            const int hi = hexValue(text[i + 1]);
            const int lo = hexValue(text[i + 2]);
            if (hi < 0 || lo < 0) return std::nullopt;
            out += static_cast<char>(hi * 16 + lo);
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

bool isWellFormedGbk(std::string_view bytes) {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    std::size_t i = 0;
    while (i < n) {
        // Every byte up to 0x80 is one character, so 0x7F also counts as one.
        if (b[i] <= 0x80) {  // 0x80 alone is the code page's euro sign
            ++i;
        } else if (!inRange(b[i], 0x81, 0xFE) || i + 1 >= n) {
            return false;
        } else if (inRange(b[i + 1], 0x40, 0x7E) || inRange(b[i + 1], 0x80, 0xFE)) {
            i += 2;
        } else if (inRange(b[i + 1], 0x30, 0x39) && i + 3 < n && inRange(b[i + 2], 0x81, 0xFE) &&
                   inRange(b[i + 3], 0x30, 0x39)) {
            i += 4;
        } else {
            return false;
        }
    }
    return true;
}

std::optional<FormFields> parseForm(std::string_view body) {
    FormFields fields;
    while (!body.empty()) {
        const std::size_t amp = body.find('&');
        const std::string_view pair = body.substr(0, amp);
        body = amp == std::string_view::npos ? std::string_view{} : body.substr(amp + 1);
        // Empty pairs from "&&" or a trailing "&" are skipped. A pair without "=" gives an empty
        // value.
        if (pair.empty()) continue;
        const std::size_t eq = pair.find('=');
        auto name = percentDecode(pair.substr(0, eq));
        auto value =
            percentDecode(eq == std::string_view::npos ? std::string_view{} : pair.substr(eq + 1));
        if (!name || !value || !isWellFormedGbk(*name) || !isWellFormedGbk(*value))
            return std::nullopt;
        // emplace leaves an existing key alone, which is why the first of repeated names wins.
        fields.emplace(std::move(*name), std::move(*value));
    }
    return fields;
}

std::string cookieValue(std::string_view header, std::string_view name) {
    while (!header.empty()) {
        const std::size_t semi = header.find(';');
        const std::string_view item = trim(header.substr(0, semi));
        header = semi == std::string_view::npos ? std::string_view{} : header.substr(semi + 1);
        const std::size_t eq = item.find('=');
        // Items without "=" are skipped; names compare exactly, with case, after trimming spaces
        // and tabs, and the first match returns.
        if (eq != std::string_view::npos && trim(item.substr(0, eq)) == name) {
            return std::string(trim(item.substr(eq + 1)));
        }
    }
    return {};
}

std::optional<int> parseId(std::string_view digits) {
    // At most nine digits keeps the value at or below 999999999, within int. Leading zeros are
    // accepted: "007" gives 7.
    if (digits.empty() || digits.size() > 9) return std::nullopt;
    int value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

std::string htmlEscape(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string origin(std::string_view authority) {
    if (authority.find("://") != std::string_view::npos) return std::string(authority);
    return "http://" + std::string(authority);
}

}  // namespace tavimo::demo
