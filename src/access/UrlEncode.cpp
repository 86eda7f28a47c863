/*
 * Percent-encodes byte text using a table built at compile time: keptBytes marks the bytes that
 * pass through, and urlEncode looks up each input byte to either copy it or write its escape.
 */
#include "access/UrlEncode.h"

#include <array>

namespace tavimo {

namespace {

constexpr std::array<bool, 256> keptBytes() {
    std::array<bool, 256> kept{};
    for (unsigned char c : std::string_view("*,-./@_")) kept[c] = true;
    for (int c = '0'; c <= '9'; ++c) kept[c] = true;
    for (int c = 'A'; c <= 'Z'; ++c) kept[c] = true;
    for (int c = 'a'; c <= 'z'; ++c) kept[c] = true;
    return kept;
}

constexpr std::array<bool, 256> kKept = keptBytes();
constexpr char kHexDigits[] = "0123456789ABCDEF";

}  // namespace

std::string urlEncode(std::string_view gbk) {
    std::string out;
    // The worst case is every byte escaped into three characters, so the reserve covers the output
    // without regrowing.
    out.reserve(gbk.size() * 3);
    for (const char c : gbk) {
        const auto byte = static_cast<unsigned char>(c);
        if (kKept[byte]) {
            out += c;
        } else {
            out += '%';
            // High nibble, then low nibble: byte 0xB0 gives 'B' then '0', so "%B0".
            out += kHexDigits[byte >> 4];
            out += kHexDigits[byte & 0x0F];
        }
    }
    return out;
}

}  // namespace tavimo
