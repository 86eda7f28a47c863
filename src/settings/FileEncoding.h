#pragma once
// The encodings a settings file may come in, and its lines. A file without a byte order mark
// is GBK, as the program writes it; other editors save UTF-8 with a mark, or UTF-16 with one
// (which the Windows profile functions read as Unicode). Lines end in CR LF, LF or a CR alone.
#include <string>
#include <string_view>
#include <vector>

namespace tavimo {

enum class FileEncoding { Gbk, Utf8, Utf16Le, Utf16Be };

// One line of a file as it lies on disk, and the same line as GBK text for reading.
struct FileLine {
    std::string raw;   // the line's bytes in the file's encoding, its line end included
    std::string text;  // the line without its end, as GBK
    std::string end;   // "\r\n", "\n", "\r", or empty for a last line without one
};

class EncodedFile {
public:
    // Splits a file's bytes into lines after its byte order mark, if any.
    static EncodedFile parse(std::string_view bytes);
    // An empty file in the program's own encoding.
    EncodedFile() = default;

    FileEncoding encoding() const { return m_encoding; }
    std::vector<FileLine>& lines() { return m_lines; }
    const std::vector<FileLine>& lines() const { return m_lines; }

    // A line of GBK text in this file's encoding, ready to be stored.
    FileLine makeLine(std::string text, std::string end) const;
    // Gives a last line without a line end the end `end`, keeping its bytes (a half UTF-16
    // code unit at its end becomes the U+FFFD it reads as).
    void endLine(FileLine& line, const std::string& end) const;

    // The file's bytes: its mark, then every line; unchanged lines byte for byte.
    std::string bytes() const;

private:
    std::string encode(std::string_view gbk) const;
    std::string decode(std::string_view raw) const;

    FileEncoding m_encoding = FileEncoding::Gbk;
    std::vector<FileLine> m_lines;
};

}  // namespace tavimo
