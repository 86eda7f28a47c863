#pragma once
// GBK is the site's code page and the program's byte text. Conversion happens only at the
// window's edge (what a person sees and types) and for the program's own literals.
#include <string>
#include <string_view>

namespace tavimo {

// Bytes in GBK (decoded with GB18030, its superset) as UTF-8; a byte that does not
// decode becomes U+FFFD and decoding goes on with the next byte.
std::string gbkToUtf8(std::string_view gbk);

// UTF-8 as the bytes a browser sends from a GBK page: the GBK code page's bytes for every
// character it holds ("€" as 0x80) and an HTML numeric character reference ("&#128512;") for
// every character it does not. Decoding reads both bytes back; the reference stays as it is.
std::string utf8ToGbk(std::string_view utf8);

// What the program stores (config.ini, the keyring) holds the characters GBK lacks themselves,
// in GB18030's four-byte form, so that they read back as they were typed: each "&#NNNN;" of
// such a character becomes the character. A reference to a character GBK has stays as it is.
std::string storedForm(std::string_view gbk);

// What goes to the site: GB18030's four-byte characters as the references a browser on a GBK
// page sends ("&#128512;"). Text in GBK alone passes unchanged.
std::string siteForm(std::string_view gbk);

// "登录成功"_gbk: the program's own texts and markers are written in UTF-8 source and
// used as the GBK bytes the site and the settings file hold.
inline std::string operator""_gbk(const char* utf8, std::size_t length) {
    return utf8ToGbk(std::string_view(utf8, length));
}

}  // namespace tavimo
