#pragma once
// Helpers that let the friend and check-in pages be cut in one pass. The cutting rules search
// backwards from each entry marker; done naively, a page with many markers and nothing to find
// behind them is read back to its start once per marker. These give the same answers while
// reading each byte a bounded number of times.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tavimo {

// text::find(hay, needle, from), without stopping at every byte equal to the needle's first
// ("<" in a page): where the processor has SSE2, sixteen starts are screened at once by the
// needle's first and last byte (a one-byte needle by that byte); elsewhere the standard
// search does it all.
int findForward(std::string_view hay, std::string_view needle, int from);

// text::findBackward(hay, needle, from) for a run of calls whose `from` never decreases.
// Only the starts after the previous call's `from` are searched; when none holds the needle,
// the previous answer stands (the last occurrence at or before an earlier start is still the
// last one when none lies in between). A smaller `from` falls back to the plain search.
class BackwardFinder {
public:
    BackwardFinder(std::string_view hay, std::string_view needle) : m_hay(hay), m_needle(needle) {}
    int at(int from);

private:
    std::string_view m_hay;
    std::string_view m_needle;
    int m_searchedTo = 0;  // every start from 1 to here has been looked at
    int m_last = -1;       // the last occurrence that begins at or before m_searchedTo
};

// The bytes text::substring(s, start, length) would return, without copying them.
std::string_view clippedView(std::string_view s, int start, int length);

// The id of an entry: the number at the start of page bytes (start, length) as
// text::substring cuts them, read by text::readNumber and truncated to an integer.
// Many entries can share one "id=" (and so one start); the number there is read once and
// reused while the id text holds the whole run of bytes the number could be made of.
class IdNumberReader {
public:
    explicit IdNumberReader(std::string_view page) : m_page(page) {}
    std::int32_t read(int start, int length);

private:
    std::string_view m_page;
    std::size_t m_from = std::string_view::npos;  // 0-based start of the remembered number
    std::size_t m_runLength = 0;                  // length of the run of number bytes at m_from
    std::int32_t m_value = 0;
};

}  // namespace tavimo
