#pragma once
// The byte-text rules every workflow shares: positions are 1-based, "not found" is -1,
// searches are exact byte compares, numbers are read and written the way the site's
// texts and the settings file hold them.
#include <cstdint>
#include <string>
#include <string_view>

namespace tavimo::text {

// Position of the first `needle` that begins at or after `from`; -1 when there is none.
// A `from` below 1 searches from the start.
int find(std::string_view hay, std::string_view needle, int from = 1);

// Position of the last `needle` that begins at or before `from`; -1 when there is none.
int findBackward(std::string_view hay, std::string_view needle, int from);

// `length` bytes from position `start`, cut at the text's end; a length of zero or less is empty.
std::string substring(std::string_view s, int start, int length);

// The number at the start of the text: optional blanks, sign, digits, fraction, exponent.
// Whatever follows is ignored; a text that does not start with a number reads as 0.
double readNumber(std::string_view s);

// Truncation toward zero, held within the 32-bit range (NaN reads as 0).
std::int32_t truncateToInt(double value);

// Comparisons between doubles with the program's tolerance of 0.0000001.
inline constexpr double kTolerance = 0.0000001;
inline bool atLeast(double a, double b) { return a - b >= -kTolerance; }
inline bool atMost(double a, double b) { return a - b <= kTolerance; }

// Plain decimal text, with no fractional part when the number is whole: 3 -> "3", 3.7 -> "3.7".
std::string formatNumber(double value);

}  // namespace tavimo::text
