#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "text/ByteText.h"
#include "text/Gbk.h"

namespace tavimo::text {
namespace {

struct FindCase {
    const char* hay;
    const char* needle;
    int from;
    int expected;
};

TEST(ByteText, FindsForwardFromAOneBasedStart) {
    const FindCase cases[] = {
        {"abcabc", "bc", 1, 2},  {"abcabc", "bc", 2, 2},  {"abcabc", "bc", 3, 5},
        {"abcabc", "bc", 6, -1}, {"abcabc", "zz", 1, -1}, {"abcabc", "bc", 99, -1},
        {"abcabc", "bc", 0, 2},  {"abcabc", "bc", -5, 2}, {"", "a", 1, -1},
        {"abc", "", 1, -1},      {"aaa", "aa", 2, 2},     {"ABC", "abc", 1, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(find(c.hay, c.needle, c.from), c.expected)
            << c.hay << " / " << c.needle << " @" << c.from;
    }
}

TEST(ByteText, FindsBackwardTheLastOccurrenceBeginningAtOrBeforeTheStart) {
    const FindCase cases[] = {
        {"abcabc", "bc", 6, 5},   {"abcabc", "bc", 5, 5},  {"abcabc", "bc", 4, 2},
        {"abcabc", "bc", 2, 2},   {"abcabc", "bc", 1, -1}, {"abcabc", "ab", 1, 1},
        {"abcabc", "a", 1, 1},    {"abcabc", "bc", 99, 5}, {"abcabc", "bc", 0, -1},
        {"abcabc", "bc", -1, -1}, {"", "a", 1, -1},        {"abc", "", 3, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(findBackward(c.hay, c.needle, c.from), c.expected)
            << c.hay << " / " << c.needle << " @" << c.from;
    }
}

TEST(ByteText, SubstringIsEmptyForLengthsOfZeroOrLessAndCutAtTheEnd) {
    EXPECT_EQ(substring("hello", 2, 3), "ell");
    EXPECT_EQ(substring("hello", 1, 5), "hello");
    EXPECT_EQ(substring("hello", 4, 10), "lo");
    EXPECT_EQ(substring("hello", 2, 0), "");
    EXPECT_EQ(substring("hello", 2, -3), "");
    EXPECT_EQ(substring("hello", 9, 2), "");
    EXPECT_EQ(substring("hello", 0, 2), "h");  // position 0 lies before the text
    EXPECT_EQ(substring("hello", -1, 3), "h");
}

TEST(ByteText, ReadsTheNumberAtTheStart) {
    const std::pair<const char*, double> cases[] = {
        {"2.7abc", 2.7},
        {"abc", 0},
        {"", 0},
        {"42", 42},
        {"-3", -3},
        {"+5", 5},
        {"500.5", 500.5},
        {"  12", 12},
        {".5", 0.5},
        {"5.", 5},
        {"1e3x", 1000},
        {"7e", 7},
        {"-", 0},
        {".", 0},
        {"0x1F", 0},
        {"499", 499},
        {"12 34", 12},
        {"３", 0},
        {"1e400", HUGE_VAL},
        {"-1e400", -HUGE_VAL},
        {"1e-400", 0},
    };
    for (const auto& [input, expected] : cases) {
        EXPECT_DOUBLE_EQ(readNumber(input), expected) << '"' << input << '"';
    }
}

TEST(ByteText, TruncatesTowardZeroWithinThe32BitRange) {
    EXPECT_EQ(truncateToInt(2.7), 2);
    EXPECT_EQ(truncateToInt(-2.7), -2);
    EXPECT_EQ(truncateToInt(0.9999), 0);
    EXPECT_EQ(truncateToInt(1e12), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(truncateToInt(-1e12), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(truncateToInt(std::numeric_limits<double>::quiet_NaN()), 0);
}

TEST(ByteText, ComparesWithTheProgramsTolerance) {
    EXPECT_TRUE(atLeast(500, 500));
    EXPECT_TRUE(atLeast(499.99999999, 500));  // within 0.0000001
    EXPECT_FALSE(atLeast(499.9999, 500));
    EXPECT_TRUE(atMost(30, 30));
    EXPECT_TRUE(atMost(30.00000001, 30));
    EXPECT_FALSE(atMost(31, 30));
}

TEST(ByteText, WritesPlainDecimalWithoutAFractionWhenWhole) {
    const std::pair<double, const char*> cases[] = {
        {3.0, "3"},     {3.7, "3.7"},     {0, "0"},         {-0.0, "0"},
        {-4, "-4"},     {2.7 + 1, "3.7"}, {500.5, "500.5"}, {1e15, "1000000000000000"},
        {0.25, "0.25"},
    };
    for (const auto& [value, expected] : cases) EXPECT_EQ(formatNumber(value), expected) << value;
}

TEST(Gbk, ConvertsBothWaysAndKeepsGoingPastBadBytes) {
    EXPECT_EQ("中"_gbk, std::string("\xD6\xD0"));
    EXPECT_EQ("相关设置"_gbk, std::string("\xCF\xE0\xB9\xD8\xC9\xE8\xD6\xC3"));
    EXPECT_EQ("登录名或密码错误！"_gbk.size(), 18u);
    EXPECT_EQ(gbkToUtf8("\xD6\xD0"
                        "a"),
              "中a");
    EXPECT_EQ(gbkToUtf8(std::string("a\xFF"
                                    "b")),
              "a\xEF\xBF\xBD"
              "b");                                               // 0xFF alone is no GBK character
    EXPECT_EQ(gbkToUtf8(std::string("a\xD6")), "a\xEF\xBF\xBD");  // cut-off double byte
    EXPECT_EQ(gbkToUtf8(utf8ToGbk("留言成功了 & 中")), "留言成功了 & 中");
    EXPECT_EQ(utf8ToGbk(""), "");
}

// What a browser sends from a form on a GBK page: GBK's bytes where GBK has the character,
// a numeric character reference where it has none.
TEST(Gbk, TypedTextBecomesWhatABrowserOnAGbkPageSends) {
    const std::pair<const char*, std::string> cases[] = {
        {"€", "\x80"},                          // GBK's own euro, not GB18030's A2E3
        {"中", "\xD6\xD0"},                     // a CJK character of GBK
        {"é", "\xA8\xA6"},                      // a pinyin letter GBK holds
        {"😀", "&#128512;"},                     // an emoji, beyond the basic plane
        {"㐀", "&#13312;"},                     // four bytes in GB18030, none in GBK
        {"ß", "&#223;"},                        // the same for a Latin letter
        {"a€中😀b", "a\x80\xD6\xD0&#128512;b"},  // mixed, in order
        {"&#65;", "&#65;"},                     // a typed reference stays as typed
        {"\xFF", "?"},                          // a byte that is no UTF-8
    };
    for (const auto& [typed, sent] : cases) EXPECT_EQ(utf8ToGbk(typed), sent) << typed;
}

TEST(Gbk, GbksEuroAndGb18030sEuroBothReadBack) {
    const std::pair<std::string, const char*> cases[] = {
        {"\x80", "€"},
        {"\xA2\xE3", "€"},
        {"a\x80\xD6\xD0", "a€中"},
        {"\x81\x80", "亐"},                // 0x80 as the second byte of a pair is no euro
        {"&#128512;", "&#128512;"},        // a reference reads as its own text
        {"\x81\x30\x81\x30", "\xC2\x80"},  // a GB18030 four-byte sequence still reads
    };
    for (const auto& [bytes, shown] : cases) EXPECT_EQ(gbkToUtf8(bytes), shown) << shown;
    EXPECT_EQ(gbkToUtf8(utf8ToGbk("€中")), "€中");
}

}  // namespace
}  // namespace tavimo::text
