#pragma once
#include <string>
#include <string_view>

namespace tavimo {

// Percent-encodes GBK byte text for the site's form posts, one byte at a time: letters,
// digits and * , - . / @ _ stand as they are, every other byte becomes "%" and two capital
// hex digits (a space is "%20", never "+"; a GBK character becomes two escapes).
std::string urlEncode(std::string_view gbk);

}  // namespace tavimo
