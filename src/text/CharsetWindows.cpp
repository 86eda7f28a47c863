#include <windows.h>

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>

#include "text/Charset.h"

namespace tavimo {

namespace {

// GBK is code page 936, the conversion the site's Windows users' own programs use. GB18030 is
// code page 54936 where the system has it (Windows does); elsewhere (Wine) 936 stands in for it,
// lacking only GB18030's four-byte characters and reading 0x80 as the euro sign.
UINT codePage(std::string_view name) {
    if (name == "UTF-8") return CP_UTF8;
    if (name == "CP936" || name == "GBK") return 936;
    if (name == "GB18030") return IsValidCodePage(54936) ? 54936 : 936;
    throw std::runtime_error("no Windows code page for " + std::string(name));
}

// The bytes of one character at the start of `input`, as the code page counts them.
std::size_t characterLength(UINT page, std::string_view input) {
    const auto lead = static_cast<unsigned char>(input.front());
    std::size_t length = 1;
    if (page == CP_UTF8) {
        length = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    } else if (page == 54936 && lead >= 0x81 && lead <= 0xFE && input.size() >= 2) {
        const auto second = static_cast<unsigned char>(input[1]);
        length = second >= 0x30 && second <= 0x39 ? 4 : 2;  // GB18030's four-byte form
    } else if (IsDBCSLeadByteEx(page, lead)) {
        length = 2;
    }
    return std::min(length, input.size());
}

std::optional<std::wstring> decodeOne(UINT page, std::string_view character) {
    wchar_t units[4];
    const int n = MultiByteToWideChar(page, MB_ERR_INVALID_CHARS, character.data(),
                                      static_cast<int>(character.size()), units, 4);
    if (n <= 0) return std::nullopt;
    return std::wstring(units, static_cast<std::size_t>(n));
}

std::optional<std::string> encodeOne(UINT page, const std::wstring& units) {
    char bytes[8];
    BOOL usedDefault = FALSE;
    const bool utf8 = page == CP_UTF8;
    // No best fit: a character 936 lacks becomes the stand-in, not a look-alike.
    const int n = WideCharToMultiByte(page, utf8 ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS,
                                      units.data(), static_cast<int>(units.size()), bytes,
                                      sizeof bytes, nullptr, utf8 ? nullptr : &usedDefault);
    if (n <= 0 || usedDefault) return std::nullopt;
    return std::string(bytes, static_cast<std::size_t>(n));
}

}  // namespace

// One character at a time, so a byte that does not convert costs only itself.
std::string convertCharset(const char* to, const char* from, std::string_view input,
                           std::string_view standIn) {
    const UINT target = codePage(to), source = codePage(from);
    std::string out;
    out.reserve(input.size() * 3 / 2 + 4);
    while (!input.empty()) {
        const std::size_t length = characterLength(source, input);
        const auto units = decodeOne(source, input.substr(0, length));
        const auto bytes = units ? encodeOne(target, *units) : std::nullopt;
        if (bytes) {
            out += *bytes;
            input.remove_prefix(length);
        } else {
            out += standIn;
            input.remove_prefix(units ? length : 1);
        }
    }
    return out;
}

}  // namespace tavimo
