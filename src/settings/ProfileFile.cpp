#include "settings/ProfileFile.h"

// Hand-written: no library keeps Windows profile semantics on GBK bytes (QSettings rewrites
// the whole file with its own escaping and ordering).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <vector>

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

struct Line {
    std::string text;
    std::string end;  // "\r\n", "\n", or empty for a last line without a line end
};

std::vector<Line> splitLines(std::string_view content) {
    std::vector<Line> lines;
    while (!content.empty()) {
        const auto lf = content.find('\n');
        std::string_view text = content.substr(0, lf);
        std::string end;
        if (lf != std::string_view::npos) {
            end = "\n";
            if (!text.empty() && text.back() == '\r') {
                text.remove_suffix(1);
                end = "\r\n";
            }
            content.remove_prefix(lf + 1);
        } else {
            content = {};
        }
        lines.push_back({std::string(text), end});
    }
    return lines;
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

std::vector<Span> sections(const std::vector<Line>& lines, std::string_view name) {
    std::vector<Span> found;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto current = sectionName(lines[i].text);
        if (!found.empty() && found.back().end == lines.size() && current) found.back().end = i;
        if (current && sameName(*current, name)) found.push_back({i, lines.size()});
    }
    return found;
}

std::optional<std::size_t> findKey(const std::vector<Line>& lines, Span span,
                                   std::string_view key) {
    for (std::size_t i = span.header + 1; i < span.end; ++i) {
        const auto k = keyLine(lines[i].text);
        if (k && sameName(k->name, key)) return i;
    }
    return std::nullopt;
}

// Values that would not survive a line of their own are quoted with C-style escapes.
std::string encodeValue(std::string_view value) {
    const bool plain = value.find_first_of("\r\n") == std::string_view::npos &&
                       (value.empty() || (!isBlank(value.front()) && !isBlank(value.back()) &&
                                          value.front() != '"'));
    if (plain) return std::string(value);
    std::string out = "\"";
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
    return out + '"';
}

// Windows strips one pair of surrounding quotes too, so an older quoted value reads the same;
// an unknown escape keeps its backslash.
std::string decodeValue(std::string_view raw) {
    raw = trim(raw);
    if (raw.size() < 2 || raw.front() != '"' || raw.back() != '"') return std::string(raw);
    raw = raw.substr(1, raw.size() - 2);
    std::string out;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == '\\' && i + 1 < raw.size()) {
            const char next = raw[i + 1];
            const char plain = next == 'r' ? '\r' : next == 'n' ? '\n' : next;
            if (next == '\\' || next == '"' || next == 'r' || next == 'n') {
                out += plain;
                ++i;
                continue;
            }
        }
        out += raw[i];
    }
    return out;
}

// The whole file; the empty text when it does not exist, nothing when it cannot be read.
std::optional<std::string> readAll(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT ? std::optional<std::string>(std::string()) : std::nullopt;
    std::string content;
    char buffer[8192];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        content.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return content;
}

bool writeFully(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Write a sibling temp file, sync it, rename it over: a crash leaves the old file or the new.
bool replaceFile(const std::filesystem::path& path, std::string_view bytes) {
    struct stat old {};
    const mode_t mode = ::stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0600;
    std::string temp = (path.parent_path() / ("." + path.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return false;
    const bool written = ::fchmod(fd, mode) == 0 && writeFully(fd, bytes) && ::fsync(fd) == 0;
    if (::close(fd) != 0 || !written || ::rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    const std::string dir = path.parent_path().empty() ? "." : path.parent_path().string();
    if (const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dirFd >= 0) {
        ::fsync(dirFd);  // makes the rename itself durable; best effort
        ::close(dirFd);
    }
    return true;
}

std::string join(const std::vector<Line>& lines) {
    std::string out;
    for (const auto& line : lines) out += line.text + line.end;
    return out;
}

// The file's own line-end style; CRLF for a new file, as Windows writes it.
std::string lineEnd(const std::vector<Line>& lines) {
    return !lines.empty() && !lines.front().end.empty() ? lines.front().end : "\r\n";
}

}  // namespace

ProfileFile::ProfileFile(std::filesystem::path path) : m_path(std::move(path)) {}

bool ProfileFile::exists() const {
    std::error_code error;
    return std::filesystem::is_regular_file(m_path, error);
}

std::string ProfileFile::read(std::string_view section, std::string_view key) const {
    const auto content = readAll(m_path);
    if (!content) return {};
    const auto lines = splitLines(*content);
    const auto found = sections(lines, section);
    if (found.empty()) return {};  // only the first section of that name counts
    const auto at = findKey(lines, found.front(), key);
    if (!at) return {};
    const std::string& text = lines[*at].text;
    return decodeValue(std::string_view(text).substr(keyLine(text)->valueStart));
}

bool ProfileFile::write(std::string_view section, std::string_view key, std::string_view value) {
    const auto content = readAll(m_path);
    if (!content) return false;  // never replace a file that could not be read
    auto lines = splitLines(*content);
    const std::string end = lineEnd(lines);
    const std::string entry = std::string(key) + "=" + encodeValue(value);
    const auto found = sections(lines, section);
    if (found.empty()) {
        if (!lines.empty() && lines.back().end.empty()) lines.back().end = end;
        lines.push_back({"[" + std::string(section) + "]", end});
        lines.push_back({entry, end});
    } else if (const auto at = findKey(lines, found.front(), key)) {
        Line& line = lines[*at];
        line.text = line.text.substr(0, keyLine(line.text)->valueStart) + encodeValue(value);
    } else {
        std::size_t last = found.front().header;
        for (std::size_t i = last + 1; i < found.front().end; ++i) {
            if (!trim(lines[i].text).empty()) last = i;
        }
        if (lines[last].end.empty()) lines[last].end = end;
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(last + 1), Line{entry, end});
    }
    return replaceFile(m_path, join(lines));
}

bool ProfileFile::remove(std::string_view section, std::string_view key) {
    const auto content = readAll(m_path);
    if (!content) return false;
    auto lines = splitLines(*content);
    // Every line of the key goes, in every section of that name: nothing of it may stay behind.
    std::vector<bool> drop(lines.size(), false);
    bool any = false;
    for (const Span span : sections(lines, section)) {
        for (std::size_t i = span.header + 1; i < span.end; ++i) {
            const auto k = keyLine(lines[i].text);
            if (k && sameName(k->name, key)) drop[i] = any = true;
        }
    }
    if (!any) return true;
    std::vector<Line> kept;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!drop[i]) kept.push_back(std::move(lines[i]));
    }
    return replaceFile(m_path, join(kept));
}

}  // namespace tavimo
