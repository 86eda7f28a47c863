#include "settings/ProfileFile.h"

// Hand-written: no library keeps Windows profile semantics on GBK bytes (QSettings rewrites
// the whole file with its own escaping and ordering).
#include <optional>
#include <vector>

#include "settings/FileEncoding.h"

namespace tavimo {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// A GBK (GB18030) character starts with a byte 0x81..0xFE; the byte after it may be any
// ASCII letter or bracket, so it is never read on its own.
bool isLeadByte(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u >= 0x81 && u <= 0xFE;
}

char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string_view trim(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

// Names match ignoring the case of ASCII letters; a GBK character's bytes match exactly.
bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (isLeadByte(a[i])) {
            if (a[i] != b[i] || (i + 1 < a.size() && a[i + 1] != b[i + 1])) return false;
            ++i;
        } else if (asciiLower(a[i]) != asciiLower(b[i])) {
            return false;
        }
    }
    return true;
}

// The name in a "[name]" line (up to its last "]"), or nothing for any other line.
std::optional<std::string_view> sectionName(std::string_view line) {
    while (!line.empty() && isBlank(line.front())) line.remove_prefix(1);
    if (line.empty() || line.front() != '[') return std::nullopt;
    std::size_t close = std::string_view::npos;
    for (std::size_t i = 1; i < line.size(); ++i) {
        if (isLeadByte(line[i])) {
            ++i;
        } else if (line[i] == ']') {
            close = i;
        }
    }
    if (close == std::string_view::npos) return std::nullopt;
    return trim(line.substr(1, close - 1));
}

struct KeyLine {
    std::string_view name;
    std::size_t valueStart;  // first byte of the value, past "=" and the blanks after it
};

// A "key=value" line; comment lines (";" or "#") and lines without "=" hold no key.
std::optional<KeyLine> keyLine(std::string_view line) {
    const std::string_view rest = trim(line);
    if (rest.empty() || rest.front() == ';' || rest.front() == '#') return std::nullopt;
    const auto eq = line.find('=');  // "=" is never the second byte of a GBK character
    if (eq == std::string_view::npos) return std::nullopt;
    std::size_t valueStart = eq + 1;
    while (valueStart < line.size() && isBlank(line[valueStart])) ++valueStart;
    return KeyLine{trim(line.substr(0, eq)), valueStart};
}

// Lines [header, end) of a section, header included.
struct Span {
    std::size_t header, end;
};

std::vector<Span> sections(const std::vector<FileLine>& lines, std::string_view name) {
    std::vector<Span> found;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto current = sectionName(lines[i].text);
        if (!found.empty() && found.back().end == lines.size() && current) found.back().end = i;
        if (current && sameName(*current, name)) found.push_back({i, lines.size()});
    }
    return found;
}

std::optional<std::size_t> findKey(const std::vector<FileLine>& lines, Span span,
                                   std::string_view key) {
    for (std::size_t i = span.header + 1; i < span.end; ++i) {
        const auto k = keyLine(lines[i].text);
        if (k && sameName(k->name, key)) return i;
    }
    return std::nullopt;
}

bool isQuote(char c) { return c == '"' || c == '\''; }

// A value in one pair of quotes of either kind loses them on reading, as on Windows.
bool isQuoted(std::string_view value) {
    return value.size() >= 2 && isQuote(value.front()) && value.back() == value.front();
}

// The program's own form of a value that cannot stand plainly on its line (line breaks,
// blanks at either end, surrounding quotes): doubled quotes around it and C escapes inside,
// e.g. ""line one\r\nline two"". Only this form has its backslashes decoded, so a value that
// another program wrote ("C:\new") reads as Windows reads it.
constexpr std::string_view kOwnQuotes = "\"\"";

bool isOwnForm(std::string_view value) {
    return value.size() >= 2 * kOwnQuotes.size() && value.starts_with(kOwnQuotes) &&
           value.ends_with(kOwnQuotes);
}

std::string encodeValue(std::string_view value) {
    const bool plain = value.find_first_of("\r\n") == std::string_view::npos &&
                       (value.empty() || (!isBlank(value.front()) && !isBlank(value.back()))) &&
                       !isQuoted(value);
    if (plain) return std::string(value);
    std::string out(kOwnQuotes);
    for (const char c : value) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '"':
                out += "\\\"";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\n':
                out += "\\n";
                break;
            default:
                out += c;
        }
    }
    return out += kOwnQuotes;
}

// Escapes are undone byte by byte, as they were made: a GBK trail byte "\" was doubled too.
// An unknown escape keeps its backslash.
std::string unescape(std::string_view raw) {
    std::string out;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == '\\' && i + 1 < raw.size()) {
            const char next = raw[i + 1];
            if (next == '\\' || next == '"' || next == 'r' || next == 'n') {
                out += next == 'r' ? '\r' : next == 'n' ? '\n' : next;
                ++i;
                continue;
            }
        }
        out += raw[i];
    }
    return out;
}

std::string decodeValue(std::string_view raw) {
    raw = trim(raw);
    if (isOwnForm(raw)) {
        return unescape(raw.substr(kOwnQuotes.size(), raw.size() - 2 * kOwnQuotes.size()));
    }
    if (isQuoted(raw)) return std::string(raw.substr(1, raw.size() - 2));
    return std::string(raw);
}

// The file's own line-end style; CRLF for a new file, as Windows writes it.
std::string lineEnd(const std::vector<FileLine>& lines) {
    return !lines.empty() && !lines.front().end.empty() ? lines.front().end : "\r\n";
}

}  // namespace

ProfileFile::ProfileFile(std::filesystem::path path) : m_path(std::move(path)) {}

bool ProfileFile::exists() const {
    std::error_code error;
    return std::filesystem::is_regular_file(m_path, error);
}

std::string ProfileFile::read(std::string_view section, std::string_view key) const {
    return decodeStored(readStored(section, key));
}

std::string ProfileFile::decodeStored(std::string_view stored) { return decodeValue(stored); }

std::string ProfileFile::readStored(std::string_view section, std::string_view key) const {
    FileError ignored;
    const auto content = files::readAll(m_path, ignored);
    if (!content) return {};
    const auto file = EncodedFile::parse(*content);
    const auto& lines = file.lines();
    const auto found = sections(lines, section);
    if (found.empty()) return {};  // only the first section of that name counts
    const auto at = findKey(lines, found.front(), key);
    if (!at) return {};
    const std::string& text = lines[*at].text;
    return std::string(trim(std::string_view(text).substr(keyLine(text)->valueStart)));
}

WriteResult ProfileFile::write(std::string_view section, std::string_view key,
                               std::string_view value) {
    FileError why = FileError::None;
    const auto content = files::readAll(m_path, why);
    if (!content) return {why};  // never replace a file that could not be read
    EncodedFile file = EncodedFile::parse(*content);
    auto& lines = file.lines();
    const std::string end = lineEnd(lines);
    const std::string entry = std::string(key) + "=" + encodeValue(value);
    const auto found = sections(lines, section);
    if (found.empty()) {
        if (!lines.empty() && lines.back().end.empty()) file.endLine(lines.back(), end);
        lines.push_back(file.makeLine("[" + std::string(section) + "]", end));
        lines.push_back(file.makeLine(entry, end));
    } else if (const auto at = findKey(lines, found.front(), key)) {
        FileLine& line = lines[*at];
        line = file.makeLine(
            line.text.substr(0, keyLine(line.text)->valueStart) + encodeValue(value), line.end);
    } else {
        std::size_t last = found.front().header;
        for (std::size_t i = last + 1; i < found.front().end; ++i) {
            if (!trim(lines[i].text).empty()) last = i;
        }
        if (lines[last].end.empty()) file.endLine(lines[last], end);
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(last + 1),
                     file.makeLine(entry, end));
    }
    files::removeStaleTemporaries(m_path);
    return {files::replace(m_path, file.bytes())};
}

WriteResult ProfileFile::remove(std::string_view section, std::string_view key) {
    FileError why = FileError::None;
    const auto content = files::readAll(m_path, why);
    if (!content) return {why};
    EncodedFile file = EncodedFile::parse(*content);
    auto& lines = file.lines();
    // Every line of the key goes, in every section of that name: nothing of it may stay behind.
    std::vector<bool> drop(lines.size(), false);
    bool any = false;
    for (const Span span : sections(lines, section)) {
        for (std::size_t i = span.header + 1; i < span.end; ++i) {
            const auto k = keyLine(lines[i].text);
            if (k && sameName(k->name, key)) drop[i] = any = true;
        }
    }
    if (!any) return {};
    std::vector<FileLine> kept;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!drop[i]) kept.push_back(std::move(lines[i]));
    }
    lines = std::move(kept);
    files::removeStaleTemporaries(m_path);
    return {files::replace(m_path, file.bytes())};
}

}  // namespace tavimo
