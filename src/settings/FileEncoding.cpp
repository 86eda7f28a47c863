/*
 * Reads a settings file into lines of GBK text while keeping each line's own bytes, and writes it
 * back in the same encoding. parse detects a byte order mark, splits on CR LF, LF or a lone CR
 * counted in code units, and decodes each line through UTF-8 into GBK; makeLine and endLine encode
 * new text the opposite way. bytes() joins the stored raw lines after the mark, so lines that were
 * never replaced go back to disk exactly as they were read.
 */
#include "settings/FileEncoding.h"

#include "text/Gbk.h"

namespace tavimo {

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeMark = "\xFF\xFE";
constexpr std::string_view kUtf16BeMark = "\xFE\xFF";

// GBK has no mark, so it yields the empty view and bytes() writes nothing before the first line.
std::string_view markOf(FileEncoding encoding) {
    switch (encoding) {
        case FileEncoding::Utf8:
            return kUtf8Mark;
        case FileEncoding::Utf16Le:
            return kUtf16LeMark;
        case FileEncoding::Utf16Be:
            return kUtf16BeMark;
        case FileEncoding::Gbk:
            break;
    }
    return {};
}

bool isUtf16(FileEncoding encoding) {
    return encoding == FileEncoding::Utf16Le || encoding == FileEncoding::Utf16Be;
}

// The code unit at byte `at` (two bytes for UTF-16, one otherwise).
unsigned unitAt(std::string_view bytes, std::size_t at, FileEncoding encoding) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    // UTF-16 callers must make sure byte `at + 1` exists; the loops below only ask for whole
    // units.
    if (encoding == FileEncoding::Utf16Le) return byte(at) | (byte(at + 1) << 8);
    if (encoding == FileEncoding::Utf16Be) return (byte(at) << 8) | byte(at + 1);
    return byte(at);
}

// Standard UTF-8 by range: U+4E2D is at least 0x800 and below 0x10000, so it takes three bytes, E4
// B8 AD.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// An unpaired surrogate or an odd last byte becomes U+FFFD.
std::string utf16ToUtf8(std::string_view raw, FileEncoding encoding) {
    std::string out;
    std::size_t i = 0;
    // Stops with `i` on a leftover byte when the length is odd, which the check after the loop
    // replaces.
    for (; i + 1 < raw.size(); i += 2) {
        const char32_t unit = unitAt(raw, i, encoding);
        // A high surrogate pairs only when a whole second unit follows: D83D then DE00 gives
        // 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 3 < raw.size()) {
            const char32_t low = unitAt(raw, i + 2, encoding);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                appendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                i += 2;
                continue;
            }
        }
        // A surrogate left unpaired, high or low, is not a character on its own and becomes
        // U+FFFD.
        appendUtf8(out, unit >= 0xD800 && unit <= 0xDFFF ? 0xFFFD : unit);
    }
    if (i < raw.size()) appendUtf8(out, 0xFFFD);
    return out;
}

void appendUnit(std::string& out, char32_t unit, FileEncoding encoding) {
    const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
    // Little-endian puts the low byte first, big-endian the high byte.
    out += encoding == FileEncoding::Utf16Le ? low : high;
    out += encoding == FileEncoding::Utf16Le ? high : low;
}

// `utf8` comes from the GBK decoder, so it is well formed.
std::string utf8ToUtf16(std::string_view utf8, FileEncoding encoding) {
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        // The lead byte alone gives the length; continuation bytes are not checked, which the
        // well-formed input allows.
        const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t c = length == 1   ? lead
                     : length == 2 ? lead & 0x1F
                     : length == 3 ? lead & 0x0F
                                   : lead & 0x07;
        // The bound keeps a truncated last sequence from reading past the end.
        for (int k = 1; k < length && i + k < utf8.size(); ++k) {
            c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        }
        i += length;
        // The reverse of the pairing in utf16ToUtf8: 0x1F600 becomes D83D DE00.
        if (c >= 0x10000) {
            appendUnit(out, 0xD800 + ((c - 0x10000) >> 10), encoding);
            appendUnit(out, 0xDC00 + ((c - 0x10000) & 0x3FF), encoding);
        } else {
            appendUnit(out, c, encoding);
        }
    }
    return out;
}

}  // namespace

EncodedFile EncodedFile::parse(std::string_view bytes) {
    EncodedFile file;
    // When no mark matches, the encoding stays the default Gbk and no bytes are skipped.
    for (const FileEncoding encoding :
         {FileEncoding::Utf8, FileEncoding::Utf16Le, FileEncoding::Utf16Be}) {
        if (bytes.substr(0, markOf(encoding).size()) == markOf(encoding)) {
            file.m_encoding = encoding;
            bytes.remove_prefix(markOf(encoding).size());
            break;
        }
    }
    // Line ends are looked for per code unit: in UTF-16LE the character U+4E0A is stored as 0A 4E,
    // and a byte scan would split it at its 0A.
    const std::size_t unit = isUtf16(file.m_encoding) ? 2 : 1;
    std::size_t start = 0;
    for (std::size_t i = 0; i + unit <= bytes.size(); i += unit) {
        const unsigned c = unitAt(bytes, i, file.m_encoding);
        if (c != '\n' && c != '\r') continue;
        // A CR followed by an LF unit is one line end; a CR last in the file, or before anything
        // else, ends a line by itself.
        const bool crlf = c == '\r' && i + 2 * unit <= bytes.size() &&
                          unitAt(bytes, i + unit, file.m_encoding) == '\n';
        const std::size_t next = i + (crlf ? 2 * unit : unit);
        // The decoded text leaves the line end out, while the stored raw bytes keep it, so bytes()
        // can rebuild the file.
        const std::string_view raw = bytes.substr(start, i - start);
        file.m_lines.push_back({std::string(bytes.substr(start, next - start)), file.decode(raw),
                                crlf        ? "\r\n"
                                : c == '\n' ? "\n"
                                            : "\r"});
        start = next;
        // Set one unit short of `next` so the loop's step lands exactly on the next line's first
        // unit.
        i = next - unit;
    }
    // Whatever follows the last line end becomes a line with an empty end, an odd UTF-16 byte
    // included.
    if (start < bytes.size()) {
        const std::string_view raw = bytes.substr(start);
        file.m_lines.push_back({std::string(raw), file.decode(raw), ""});
    }
    return file;
}

FileLine EncodedFile::makeLine(std::string text, std::string end) const {
    // The end is encoded too, since a UTF-16 file needs its line end as two-byte units.
    std::string raw = encode(text) + encode(end);
    return {std::move(raw), std::move(text), std::move(end)};
}

void EncodedFile::endLine(FileLine& line, const std::string& end) const {
    // A UTF-16 file cut off inside a code unit leaves its last line a byte short. That byte
    // reads as U+FFFD and is stored as one: kept as it is, it would shift every later line
    // by a byte, and what the write added would read back as other characters.
    if (isUtf16(m_encoding) && line.raw.size() % 2 != 0) {
        line.raw.pop_back();
        appendUnit(line.raw, 0xFFFD, m_encoding);
    }
    // Only lines read without an end should get here; an existing end would be kept and the new
    // one added after it.
    line.raw += encode(end);
    line.end = end;
}

std::string EncodedFile::bytes() const {
    std::string out(markOf(m_encoding));
    for (const auto& line : m_lines) out += line.raw;
    return out;
}

// Non-GBK targets go through UTF-8; for UTF-16 that UTF-8 is turned into units in this file's byte
// order.
std::string EncodedFile::encode(std::string_view gbk) const {
    switch (m_encoding) {
        case FileEncoding::Gbk:
            break;
        case FileEncoding::Utf8:
            return gbkToUtf8(gbk);
        case FileEncoding::Utf16Le:
        case FileEncoding::Utf16Be:
            return utf8ToUtf16(gbkToUtf8(gbk), m_encoding);
    }
    return std::string(gbk);
}

// The inverse of encode: file bytes go to UTF-8 first, then to the GBK that the rest of the
// program reads.
std::string EncodedFile::decode(std::string_view raw) const {
    switch (m_encoding) {
        case FileEncoding::Gbk:
            break;
        case FileEncoding::Utf8:
            return utf8ToGbk(raw);
        case FileEncoding::Utf16Le:
        case FileEncoding::Utf16Be:
            return utf8ToGbk(utf16ToUtf8(raw, m_encoding));
    }
    return std::string(raw);
}

}  // namespace tavimo
