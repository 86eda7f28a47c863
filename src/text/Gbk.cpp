#include "text/Gbk.h"

#include <iconv.h>

#include <cerrno>
#include <stdexcept>

namespace tavimo {

namespace {

// Runs iconv over the whole input. On a byte that does not convert, `onBad` appends a
// stand-in and the conversion resumes one byte later.
std::string convert(const char* to, const char* from, std::string_view input, std::string_view stand_in) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv cannot convert between GB18030 and UTF-8");
    std::string out;
    out.reserve(input.size() * 3 / 2 + 4);
    char* in = const_cast<char*>(input.data());
    std::size_t inLeft = input.size();
    char buffer[4096];
    while (inLeft > 0) {
        char* outPtr = buffer;
        std::size_t outLeft = sizeof buffer;
        const std::size_t rc = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
        if (rc == static_cast<std::size_t>(-1) && errno != E2BIG) {
            // EILSEQ or an incomplete sequence at the end: skip one byte.
            out.append(stand_in);
            ++in;
            --inLeft;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    iconv_close(cd);
    return out;
}

}  // namespace

std::string gbkToUtf8(std::string_view gbk) { return convert("UTF-8", "GB18030", gbk, "\xEF\xBF\xBD"); }

std::string utf8ToGbk(std::string_view utf8) { return convert("GB18030", "UTF-8", utf8, "?"); }

}  // namespace tavimo
