#include "friends/PageScan.h"

#include <algorithm>

#include "text/ByteText.h"

namespace tavimo {

int BackwardFinder::at(int from) {
    if (from < 1 || m_needle.empty() || m_hay.empty()) return -1;
    if (from < m_searchedTo) return text::findBackward(m_hay, m_needle, from);
    if (from > m_searchedTo) {
        // Starts m_searchedTo + 1 .. from (1-based); an occurrence may run past `from`.
        const auto begin = static_cast<std::size_t>(m_searchedTo);
        const auto end =
            std::min(m_hay.size(), static_cast<std::size_t>(from) - 1 + m_needle.size());
        if (begin < end) {
            const auto at = m_hay.substr(begin, end - begin).rfind(m_needle);
            if (at != std::string_view::npos) m_last = static_cast<int>(begin + at) + 1;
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

}  // namespace

std::int32_t IdNumberReader::read(int start, int length) {
    const std::string_view idText = clippedView(m_page, start, length);
    if (idText.empty()) return 0;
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
