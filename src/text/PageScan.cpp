#include "text/PageScan.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <optional>

#include "text/ByteText.h"

namespace tavimo {

namespace {

// Markers are a few bytes long and a candidate mostly fails on its second byte: a plain loop
// beats a call to memcmp.
bool sameBytes(const char* a, const char* b, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i)
        if (a[i] != b[i]) return false;
    return true;
}

#if defined(__SSE2__)
// A bit for each of the sixteen starts from `at` whose first and last bytes match the
// needle's. In a page a marker's first byte ("<") is common, the pair is rare, so few starts
// are compared in full. A one-byte needle is screened by that byte twice.
struct Screener {
    explicit Screener(std::string_view needle)
        : lastOffset(needle.size() - 1),
          first(_mm_set1_epi8(needle.front())),
          last(_mm_set1_epi8(needle.back())) {}
    unsigned operator()(const char* at) const {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + lastOffset));
        return static_cast<unsigned>(
            _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(a, first), _mm_cmpeq_epi8(b, last))));
    }
    std::size_t lastOffset;
    __m128i first, last;
};
#endif

// The 0-based start of the first occurrence of a non-empty `needle` at or after `start`, or
// npos.
std::size_t firstFrom(std::string_view hay, std::string_view needle, std::size_t start) {
    const char* const base = hay.data();
    const std::size_t n = needle.size();
    std::size_t i = start;
#if defined(__SSE2__)
    const Screener candidates(needle);
    for (; i + n - 1 + 16 <= hay.size(); i += 16) {
        for (unsigned mask = candidates(base + i); mask != 0; mask &= mask - 1) {
            const std::size_t at = i + static_cast<std::size_t>(__builtin_ctz(mask));
            if (sameBytes(base + at, needle.data(), n)) return at;
        }
    }
#endif
    if (i >= hay.size()) return std::string_view::npos;
    return hay.find(needle, i);  // the standard search: portable, and only the tail is left
}

// The 0-based start of the last occurrence of a non-empty `needle` that lies wholly in
// hay[begin, end), or npos: firstFrom run backwards.
std::size_t lastWithin(std::string_view hay, std::string_view needle, std::size_t begin,
                       std::size_t end) {
    const std::size_t n = needle.size();
    if (end - begin < n) return std::string_view::npos;
    const char* const base = hay.data();
    std::size_t stop = end - n + 1;  // candidate starts are begin .. stop - 1
#if defined(__SSE2__)
    const Screener candidates(needle);
    for (; stop >= begin + 16; stop -= 16) {
        const std::size_t j = stop - 16;
        for (unsigned mask = candidates(base + j); mask != 0;) {
            const int bit = 31 - __builtin_clz(mask);
            const std::size_t at = j + static_cast<std::size_t>(bit);
            if (sameBytes(base + at, needle.data(), n)) return at;
            mask &= ~(1u << bit);
        }
    }
#endif
    // What is left, from its end.
    for (std::size_t at = stop; at-- > begin;)
        if (sameBytes(base + at, needle.data(), n)) return at;
    return std::string_view::npos;
}

}  // namespace

int findForward(std::string_view hay, std::string_view needle, int from) {
    if (needle.empty()) return -1;
    const std::size_t start = from < 1 ? 0 : static_cast<std::size_t>(from) - 1;
    if (start >= hay.size()) return -1;
    const std::size_t at = firstFrom(hay, needle, start);
    return at == std::string_view::npos ? -1 : static_cast<int>(at) + 1;
}

int BackwardFinder::at(int from) {
    if (from < 1 || m_needle.empty() || m_hay.empty()) return -1;
    if (from < m_searchedTo) return text::findBackward(m_hay, m_needle, from);
    if (from > m_searchedTo) {
        // Starts m_searchedTo + 1 .. from (1-based); an occurrence may run past `from`.
        const auto begin = static_cast<std::size_t>(m_searchedTo);
        const auto end =
            std::min(m_hay.size(), static_cast<std::size_t>(from) - 1 + m_needle.size());
        if (begin < end) {
            const auto at = lastWithin(m_hay, m_needle, begin, end);
            if (at != std::string_view::npos) m_last = static_cast<int>(at) + 1;
        }
        m_searchedTo = from;
    }
    return m_last;
}

std::string_view clippedView(std::string_view s, int start, int length) {
    if (length <= 0) return {};
    const long long first = start < 1 ? 0 : static_cast<long long>(start) - 1;
    const long long last =
        std::min(static_cast<long long>(start) - 1 + length, static_cast<long long>(s.size()));
    if (first >= last) return {};
    return s.substr(static_cast<std::size_t>(first), static_cast<std::size_t>(last - first));
}

namespace {

// Every byte readNumber can take as part of a number (blanks, sign, digits, point, exponent).
// Any other byte stops it just as the end of the text would, so the number at a start depends
// only on the run of such bytes there.
bool mayBelongToNumber(char c) {
    return (c >= '0' && c <= '9') || c == ' ' || c == '\t' || c == '+' || c == '-' || c == '.' ||
           c == 'e' || c == 'E';
}

// The site's ids are plain runs of digits: up to nine of them, not followed by a point or an
// exponent, read as readNumber would read them without its general machinery. Anything
// else gives nothing and takes the general way.
std::optional<std::int32_t> plainDigits(std::string_view idText) {
    std::size_t i = 0;
    std::int64_t value = 0;  // a tenth digit is looked at, and must not overflow the sum
    for (; i < idText.size() && i < 10 && idText[i] >= '0' && idText[i] <= '9'; ++i)
        value = value * 10 + (idText[i] - '0');
    if (i == 0 || i > 9) return std::nullopt;
    if (i < idText.size() && (idText[i] == '.' || idText[i] == 'e' || idText[i] == 'E'))
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

}  // namespace

std::int32_t IdNumberReader::read(int start, int length) {
    const std::string_view idText = clippedView(m_page, start, length);
    if (idText.empty()) return 0;
    if (const auto plain = plainDigits(idText)) return *plain;
    const auto from = static_cast<std::size_t>(idText.data() - m_page.data());
    if (from != m_from) {
        std::size_t end = from;
        while (end < m_page.size() && mayBelongToNumber(m_page[end])) ++end;
        m_from = from;
        m_runLength = end - from;
        m_value = text::truncateToInt(text::readNumber(m_page.substr(from, m_runLength)));
    }
    if (idText.size() >= m_runLength) return m_value;
    return text::truncateToInt(text::readNumber(idText));
}

}  // namespace tavimo
