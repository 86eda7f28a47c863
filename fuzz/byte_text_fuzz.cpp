// The byte-text helpers against plain loops, and the round trips their callers rely on:
// a number written by formatNumber reads back the same, and GBK text that decodes cleanly
// encodes back to the same bytes.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "Check.h"
#include "text/ByteText.h"
#include "text/Gbk.h"

namespace {

using namespace tavimo;

bool occursAt(std::string_view hay, std::string_view needle, int pos) {
    return pos >= 1 && static_cast<std::size_t>(pos - 1) + needle.size() <= hay.size() &&
           hay.substr(static_cast<std::size_t>(pos - 1), needle.size()) == needle;
}

int findPlainly(std::string_view hay, std::string_view needle, int from) {
    if (needle.empty()) return -1;
    for (int p = from < 1 ? 1 : from; p <= static_cast<int>(hay.size()); ++p)
        if (occursAt(hay, needle, p)) return p;
    return -1;
}

int findBackwardPlainly(std::string_view hay, std::string_view needle, int from) {
    if (needle.empty()) return -1;
    for (int p = std::min(from, static_cast<int>(hay.size())); p >= 1; --p)
        if (occursAt(hay, needle, p)) return p;
    return -1;
}

std::string substringPlainly(std::string_view s, int start, int length) {
    std::string out;
    for (long long p = start; p < static_cast<long long>(start) + length; ++p)
        if (p >= 1 && p <= static_cast<long long>(s.size()))
            out += s[static_cast<std::size_t>(p - 1)];
    return out;
}

bool isUtf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        const std::size_t n = c < 0x80         ? 1
                              : (c >> 5) == 6  ? 2
                              : (c >> 4) == 14 ? 3
                              : (c >> 3) == 30 ? 4
                                               : 0;
        if (n == 0 || i + n > s.size()) return false;
        for (std::size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += n;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 9) return 0;
    // Two positions and a split, then the text: its head is the needle, the rest the hay.
    std::int32_t from = 0, length = 0;
    std::memcpy(&from, data, 4);
    std::memcpy(&length, data + 4, 4);
    const std::string_view text(reinterpret_cast<const char*>(data + 9), size - 9);
    const std::size_t split = std::min<std::size_t>(data[8] % 8, text.size());
    const std::string_view needle = text.substr(0, split);
    const std::string_view hay = text.substr(split);
    const int near = from % 300;  // positions near the text, where the edges are

    FUZZ_CHECK(text::find(hay, needle, near) == findPlainly(hay, needle, near));
    FUZZ_CHECK(text::findBackward(hay, needle, near) == findBackwardPlainly(hay, needle, near));
    FUZZ_CHECK(text::substring(hay, near, length % 300) ==
               substringPlainly(hay, near, length % 300));
    text::substring(hay, from, length);  // far outside the text: cut, never read out of bounds

    const double number = text::readNumber(hay);
    FUZZ_CHECK(!std::isnan(number));
    if (std::isfinite(number)) FUZZ_CHECK(text::readNumber(text::formatNumber(number)) == number);
    FUZZ_CHECK(text::truncateToInt(text::readNumber(std::to_string(from))) == from);

    const std::string utf8 = gbkToUtf8(hay);
    FUZZ_CHECK(isUtf8(utf8));
    // Back to the same bytes, unless a character GBK cannot hold (one of GB18030's four-byte
    // forms) went out as a numeric character reference, or a "€" went out as GBK's 0x80 (it
    // reads from GB18030's A2E3 too), as a browser on a GBK page sends them.
    const std::string back = utf8ToGbk(utf8);
    const bool oneWay = utf8.find("\xEF\xBF\xBD") != std::string::npos ||
                        utf8.find("\xE2\x82\xAC") != std::string::npos ||
                        back.find("&#") != std::string::npos;
    if (!oneWay) FUZZ_CHECK(back == hay);
    return 0;
}
