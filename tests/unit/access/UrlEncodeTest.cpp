/*
 * Checks urlEncode byte by byte: 69 bytes (letters, digits and *,-./@_) pass through unchanged,
 * and every other byte, including NUL, high bytes and both bytes of a GBK character, becomes %XX
 * in upper-case hex.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "access/UrlEncode.h"
#include "text/Gbk.h"

namespace tavimo {
namespace {

TEST(UrlEncode, EncodesTheFormValuesTheSiteExpects) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"a b+c", "a%20b%2Bc"},
        {"\t", "%09"},
        {"~", "%7E"},
        {"\xD6\xD0", "%D6%D0"},
        {"*,-./@_", "*,-./@_"},
        {"!'()&=", "%21%27%28%29%26%3D"},
        {std::string("a\0b", 3), "a%00b"},
        {"\xFF\x80\x7F", "%FF%80%7F"},
        {":;<>?[\\]^`{|}", "%3A%3B%3C%3E%3F%5B%5C%5D%5E%60%7B%7C%7D"},
        {"Az09", "Az09"},
    };
    for (const auto& [input, expected] : cases) {
        EXPECT_EQ(urlEncode(input), expected) << input;
    }
}

TEST(UrlEncode, KeepsExactlyTheSixtyNineUnreservedBytesAndEscapesEveryOther) {
    const std::string kept =
        "*,-./0123456789@ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz";
    ASSERT_EQ(kept.size(), 69u);
    // All 256 byte values are tried, and snprintf builds the expected escape, e.g. 32 gives %20
    // and 255 gives %FF.
    for (int value = 0; value < 256; ++value) {
        const std::string byte(1, static_cast<char>(value));
        char escape[4];
        std::snprintf(escape, sizeof escape, "%%%02X", static_cast<unsigned>(value));
        const std::string expected = kept.find(byte) != std::string::npos ? byte : escape;
        EXPECT_EQ(urlEncode(byte), expected) << "byte " << value;
    }
}

TEST(UrlEncode, EscapesBothBytesOfEveryGbkCharacter) {
    // Both bytes of each GBK character are escaped, while the comma between them is kept.
    EXPECT_EQ(urlEncode("你好, world!"_gbk), "%C4%E3%BA%C3,%20world%21");
}

}  // namespace
}  // namespace tavimo
