#include "text/ByteText.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "text/CLocaleNumber.h"

namespace tavimo::text {

int find(std::string_view hay, std::string_view needle, int from) {
    if (needle.empty()) return -1;
    const std::size_t start = from < 1 ? 0 : static_cast<std::size_t>(from) - 1;
    if (start >= hay.size()) return -1;
    const auto at = hay.find(needle, start);
    return at == std::string_view::npos ? -1 : static_cast<int>(at) + 1;
}

int findBackward(std::string_view hay, std::string_view needle, int from) {
    if (needle.empty() || from < 1 || hay.empty()) return -1;
    const auto at = hay.rfind(needle, static_cast<std::size_t>(from) - 1);
    return at == std::string_view::npos ? -1 : static_cast<int>(at) + 1;
}

std::string substring(std::string_view s, int start, int length) {
    if (length <= 0) return {};
    // A start before the text takes the bytes that fall inside it.
    long long first = start < 1 ? 0 : static_cast<long long>(start) - 1;
    long long last = static_cast<long long>(start) - 1 + length;  // one past the end
    if (last > static_cast<long long>(s.size())) last = static_cast<long long>(s.size());
    if (first >= last) return {};
    return std::string(
        s.substr(static_cast<std::size_t>(first), static_cast<std::size_t>(last - first)));
}

namespace {
bool isDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

double readNumber(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    const std::size_t begin = i;
    std::size_t digits = 0;
    while (i < s.size() && isDigit(s[i])) ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && isDigit(s[i])) ++i, ++digits;
    }
    if (digits == 0) return 0;
    // An exponent counts only when digits follow it: "5e" reads as 5.
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
        if (j < s.size() && isDigit(s[j])) {
            i = j;
            while (i < s.size() && isDigit(s[i])) ++i;
        }
    }
    double value = 0;
    if (std::from_chars(s.data() + begin, s.data() + i, value).ec ==
        std::errc::result_out_of_range) {
        // Too large or too small for a double: overflow reads as infinity, underflow as 0,
        // as the C library reads it (in the C locale, whatever the user's locale).
        value = strtodInCLocale(std::string(s.substr(begin, i - begin)).c_str());
    }
    return negative ? -value : value;
}

std::int32_t truncateToInt(double value) {
    if (std::isnan(value)) return 0;
    const double t = std::trunc(value);
    if (t <= std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    if (t >= std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(t);
}

std::string formatNumber(double value) {
    if (value == 0 || std::isnan(value)) return "0";  // also folds -0 into "0"
    char buffer[400];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    return std::string(buffer, result.ptr);
}

}  // namespace tavimo::text
