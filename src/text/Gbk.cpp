#include "text/Gbk.h"

#include <cstdint>

#include "text/Charset.h"

namespace tavimo {

namespace {

std::string utf8ToGb18030(std::string_view utf8) {
    return convertCharset("GB18030", "UTF-8", utf8, "?");
}

std::string gb18030ToUtf8(std::string_view gbk) {
    return convertCharset("UTF-8", "GB18030", gbk, "\xEF\xBF\xBD");
}

// The code point of one UTF-8 character (the input is well-formed: the converter wrote it).
char32_t codePointOf(std::string_view utf8) {
    const auto byte = [&](std::size_t i) {
        return static_cast<char32_t>(static_cast<unsigned char>(utf8[i]));
    };
    if (utf8.empty()) return 0;
    if (byte(0) < 0x80) return byte(0);
    const std::size_t length = byte(0) >= 0xF0 ? 4 : byte(0) >= 0xE0 ? 3 : 2;
    char32_t code = byte(0) & (0x7F >> length);
    for (std::size_t i = 1; i < length && i < utf8.size(); ++i)
        code = (code << 6) | (byte(i) & 0x3F);
    return code;
}

// The UTF-8 of a code point from U+0080 on; empty for a surrogate or one past Unicode.
std::string utf8Of(std::uint32_t code) {
    const auto byte = [](std::uint32_t b) { return static_cast<char>(b); };
    if (code < 0x80 || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return {};
    if (code < 0x800) return {byte(0xC0 | (code >> 6)), byte(0x80 | (code & 0x3F))};
    if (code < 0x10000)
        return {byte(0xE0 | (code >> 12)), byte(0x80 | ((code >> 6) & 0x3F)),
                byte(0x80 | (code & 0x3F))};
    return {byte(0xF0 | (code >> 18)), byte(0x80 | ((code >> 12) & 0x3F)),
            byte(0x80 | ((code >> 6) & 0x3F)), byte(0x80 | (code & 0x3F))};
}

// GB18030 is GBK plus a four-byte form for everything GBK lacks, and it moved "€" from GBK's
// 0x80 to A2E3. A browser on a GBK page sends GBK's own byte for "€" and a character
// reference for whatever needs the four-byte form, which a GBK site cannot read.
std::string asBrowserGbk(std::string_view gb18030) {
    std::string out;
    out.reserve(gb18030.size());
    std::size_t i = 0;
    while (i < gb18030.size()) {
        const auto lead = static_cast<unsigned char>(gb18030[i]);
        const std::size_t rest = gb18030.size() - i;
        if (lead < 0x80 || rest < 2) {
            out += gb18030[i++];
            continue;
        }
        const auto second = static_cast<unsigned char>(gb18030[i + 1]);
        if (second >= 0x30 && second <= 0x39 && rest >= 4) {
            const char32_t code = codePointOf(gb18030ToUtf8(gb18030.substr(i, 4)));
            out += "&#" + std::to_string(static_cast<std::uint32_t>(code)) + ";";
            i += 4;
            continue;
        }
        if (lead == 0xA2 && second == 0xE3) {
            out += '\x80';
        } else {
            out.append(gb18030.substr(i, 2));
        }
        i += 2;
    }
    return out;
}

// How many bytes the character at `at` takes: one below 0x80 (and the lone 0x80 or 0xFF),
// four when a digit follows the lead byte, else two.
std::size_t characterLength(std::string_view gbk, std::size_t at) {
    const auto lead = static_cast<unsigned char>(gbk[at]);
    if (lead <= 0x80 || lead == 0xFF || at + 1 >= gbk.size()) return 1;
    const auto second = static_cast<unsigned char>(gbk[at + 1]);
    return second >= 0x30 && second <= 0x39 ? 4 : 2;
}

}  // namespace

// GBK's own "€" is the single byte 0x80, which GB18030 has no use for: it reads as a browser
// reads it on a GBK page.
std::string gbkToUtf8(std::string_view gbk) {
    std::string out;
    std::size_t pieceStart = 0;
    for (std::size_t at = 0; at < gbk.size(); at += characterLength(gbk, at)) {
        if (static_cast<unsigned char>(gbk[at]) != 0x80) continue;
        out += gb18030ToUtf8(gbk.substr(pieceStart, at - pieceStart)) + "\u20AC";
        pieceStart = at + 1;
    }
    return out + gb18030ToUtf8(gbk.substr(pieceStart));
}

std::string utf8ToGbk(std::string_view utf8) { return asBrowserGbk(utf8ToGb18030(utf8)); }

std::string siteForm(std::string_view gbk) { return asBrowserGbk(gbk); }

std::string storedForm(std::string_view gbk) {
    std::string out;
    std::size_t at = 0;
    while (at < gbk.size()) {
        const std::size_t start = gbk.find("&#", at);
        const std::size_t end = start == std::string_view::npos ? start : gbk.find(';', start);
        if (end == std::string_view::npos) break;
        out.append(gbk.substr(at, start - at));
        const std::string_view digits = gbk.substr(start + 2, end - start - 2);
        std::uint32_t code = 0;
        bool decimal = !digits.empty() && digits.size() <= 7;
        for (const char d : digits) {
            decimal = decimal && d >= '0' && d <= '9';
            if (decimal) code = code * 10 + static_cast<std::uint32_t>(d - '0');
        }
        // Only a character GBK lacks (one whose own reference the browser would send) turns
        // back into itself; anything else was typed as it stands.
        const std::string character = decimal ? utf8Of(code) : std::string();
        if (!character.empty() && utf8ToGbk(character) == gbk.substr(start, end - start + 1)) {
            out += utf8ToGb18030(character);
        } else {
            out.append(gbk.substr(start, end - start + 1));
        }
        at = end + 1;
    }
    out.append(gbk.substr(std::min(at, gbk.size())));
    return out;
}

}  // namespace tavimo
