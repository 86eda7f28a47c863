#pragma once
// The system's character set converter behind the GBK edge: glibc iconv on Linux
// (CharsetPosix.cpp), the Windows code page functions on Windows (CharsetWindows.cpp).
#include <string>
#include <string_view>

namespace tavimo {

// Converts `input` from the character set `from` to `to` ("UTF-8", "GB18030", "CP936").
// A byte that does not convert becomes `standIn` and conversion goes on one byte later.
std::string convertCharset(const char* to, const char* from, std::string_view input,
                           std::string_view standIn);

}  // namespace tavimo
