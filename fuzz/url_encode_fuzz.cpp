// urlEncode keeps exactly the 69 plain bytes, escapes every other one as "%" and two capital
// hex digits, and so decodes back to its input.
#include <cstdint>
#include <string>
#include <string_view>

#include "Check.h"
#include "access/UrlEncode.h"

namespace {

bool kept(unsigned char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
           std::string_view("*,-./@_").find(static_cast<char>(c)) != std::string_view::npos;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;  // small letters are not what the site gets
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::string encoded = tavimo::urlEncode(input);
    std::string decoded;
    for (std::size_t i = 0; i < encoded.size(); ++i) {
        const auto c = static_cast<unsigned char>(encoded[i]);
        if (c != '%') {
            FUZZ_CHECK(kept(c));
            decoded += encoded[i];
            continue;
        }
        FUZZ_CHECK(i + 2 < encoded.size());  // no escape cut short
        const int high = hexValue(encoded[i + 1]);
        const int low = hexValue(encoded[i + 2]);
        FUZZ_CHECK(high >= 0 && low >= 0);
        const auto byte = static_cast<unsigned char>(high * 16 + low);
        FUZZ_CHECK(!kept(byte));  // a plain byte is never escaped
        decoded += static_cast<char>(byte);
        i += 2;
    }
    FUZZ_CHECK(decoded == input);
    return 0;
}
