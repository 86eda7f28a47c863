#pragma once
// Reading what a browser or the program sends: form bodies, cookies, numeric ids.
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace tavimo::demo {

// Form decoding as a browser encodes: "%XX" is one byte and "+" a space. Nullopt when a "%"
// is not followed by two hex digits.
std::optional<std::string> percentDecode(std::string_view text);

// Whether bytes are well-formed GBK: ASCII, the code page's euro 0x80, two-byte GBK
// characters and four-byte GB18030 sequences.
bool isWellFormedGbk(std::string_view bytes);

// An urlencoded form body as name -> decoded value; the first of repeated names wins.
// Nullopt on malformed percent-encoding or a value that is not well-formed GBK.
using FormFields = std::map<std::string, std::string, std::less<>>;
std::optional<FormFields> parseForm(std::string_view body);

// The value of cookie `name` in a Cookie header; empty when absent.
std::string cookieValue(std::string_view cookieHeader, std::string_view name);

// "http://" + an authority, or the authority itself when it names its scheme ("https://...").
std::string origin(std::string_view authority);

// A user id written as 1 to 9 decimal digits, nothing else.
std::optional<int> parseId(std::string_view digits);

// Text for HTML: &, <, >, " escaped.
std::string htmlEscape(std::string_view text);

}  // namespace tavimo::demo
