#pragma once
// The form in which earlier builds of the program stored a value that could not stand plainly
// on its line: one pair of double quotes around it and C escapes inside ("a\r\nb"). Today's
// reader takes such a value for a Windows-quoted one and keeps its escapes, so a two-line
// message came back as one line with a literal "\r\n". Only the program itself ever wrote the
// message text, so that key is read in this form again.
#include <optional>
#include <string>
#include <string_view>

namespace tavimo {

// The text an earlier build meant by `stored` (the value as its line holds it), or nothing
// when `stored` is not entirely in that form: quotes at both ends, every quote and backslash
// inside escaped, and only the escapes \\ \" \r \n.
std::optional<std::string> decodeEarlierQuotedForm(std::string_view stored);

}  // namespace tavimo
