#include <iconv.h>

#include <cerrno>
#include <stdexcept>

#include "text/Charset.h"

namespace tavimo {

std::string convertCharset(const char* to, const char* from, std::string_view input,
                           std::string_view standIn) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        throw std::runtime_error(std::string("iconv cannot convert from ") + from + " to " + to);
    }
    std::string out;
    out.reserve(input.size() * 3 / 2 + 4);
    char* in = const_cast<char*>(input.data());
    std::size_t inLeft = input.size();
    char buffer[4096];
    while (inLeft > 0) {
        char* outPtr = buffer;
        std::size_t outLeft = sizeof buffer;
        const std::size_t rc = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        // Bytes iconv wrote before it stopped are kept, even when it stopped on an error.
        out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
        // E2BIG only means the buffer filled, so the loop appends it and resumes where iconv left
        // off.
        if (rc == static_cast<std::size_t>(-1) && errno != E2BIG) {
            // EILSEQ or an incomplete sequence at the end: skip one byte.
            out.append(standIn);
            ++in;
            --inLeft;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    iconv_close(cd);
    return out;
}

}  // namespace tavimo
