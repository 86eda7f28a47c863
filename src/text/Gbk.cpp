#include "text/Gbk.h"

#include "text/Charset.h"

namespace tavimo {

std::string gbkToUtf8(std::string_view gbk) {
    return convertCharset("UTF-8", "GB18030", gbk, "\xEF\xBF\xBD");
}

std::string utf8ToGbk(std::string_view utf8) {
    return convertCharset("GB18030", "UTF-8", utf8, "?");
}

}  // namespace tavimo
