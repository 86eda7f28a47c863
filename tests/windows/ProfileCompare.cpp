// Holds the settings file's reading against Windows' own profile functions: every file of a
// table is read with GetPrivateProfileStringA and with ProfileFile, section by key, and then
// values that ProfileFile writes are read back by Windows. A difference fails the run unless
// its case is one of the known differences below (listed in the README with their reasons);
// a known difference that no longer shows fails it too, so the list stays true.
#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "settings/ProfileFile.h"
#include "text/Gbk.h"

namespace {

using tavimo::ProfileFile;
using tavimo::operator""_gbk;

struct FileCase {
    const char* name;
    std::string content;
};

// Builds UTF-16LE bytes with the FF FE mark first, then each code unit as low byte followed by
// high byte; for example u"[" (0x005B) becomes 5B 00, and units above 0xFF keep their upper byte
// through the shift.
std::string utf16le(std::u16string_view text) {
    std::string out = "\xFF\xFE";
    for (const char16_t unit : text) {
        out += static_cast<char>(unit & 0xFF);
        out += static_cast<char>(unit >> 8);
    }
    return out;
}

// Each content is written to disk byte for byte, so line ends, stray CRs and encodings vary only
// through these strings. A name must match a key of kKnownDifferences exactly for its differences
// to count as known.
std::vector<FileCase> files() {
    return {
        {"CRLF", "[s]\r\nk=1\r\nj=2\r\n[t]\r\nk=3\r\n"},
        {"LF", "[s]\nk=1\nj=2\n[t]\nk=3\n"},
        {"CR alone", "[s]\rk=1\rj=2\r[t]\rk=3\r"},
        {"a lone CR at the end", "[s]\r\nj=1\r\nk=v \r"},
        {"no line end at the end", "[s]\r\nk=last"},
        {"blank lines", "\r\n\r\n[s]\r\n\r\nk=1\r\n\r\n"},
        {"blanks around names and values", "  [ s ]  \r\n  k  =  1  \r\n\tj\t=\t2\t\r\n"},
        {"blanks inside a value", "[s]\r\nk=a  b\r\n"},
        {"double quotes", "[s]\r\nk=\"q\"\r\nj=\" q \"\r\nm=\"q\r\n"},
        {"single quotes", "[s]\r\nk='q'\r\nj=' q '\r\nm='q\r\n"},
        {"quotes of two kinds", "[s]\r\nk='q\"\r\nj=\"q'\r\n"},
        {"quotes inside a value", "[s]\r\nk=a\"b\"c\r\nj=a'b\r\n"},
        {"empty quotes", "[s]\r\nk=\"\"\r\nj=''\r\n"},
        {"a quoted path with backslashes", "[s]\r\nk=\"C:\\new\\table\"\r\nj=C:\\new\r\n"},
        {"letter case", "[S]\r\nK=1\r\n[s]\r\nk=2\r\n"},
        {"duplicate keys", "[s]\r\nk=1\r\nk=2\r\n"},
        {"duplicate sections", "[s]\r\nk=1\r\n[t]\r\nj=5\r\n[s]\r\nj=2\r\nk=3\r\n"},
        {"lines without =", "[s]\r\nk\r\nj=2\r\nm\r\n"},
        {"comments", "[s]\r\n;k=1\r\n#j=2\r\nk=3\r\n  ;m=4\r\n"},
        {"keys before any section", "k=1\r\n[s]\r\nj=2\r\n"},
        {"missing section", "[t]\r\nk=1\r\n"},
        {"empty values", "[s]\r\nk=\r\nj= \r\n"},
        {"= inside a value", "[s]\r\nk=a=b\r\nj==\r\n"},
        {"text after the section's ]", "[s] x\r\nk=1\r\n"},
        {"no closing ]", "[s\r\nk=1\r\n[t]\r\nj=2\r\n"},
        {"GBK names and values", "[相关设置]\r\n帐号=张三\r\n留言内容=你好 世界\r\n"_gbk},
        {"GBK with a ] trail byte", "[\xB0\x5D]\r\nk=1\r\n"},
        {"UTF-16 with its mark", utf16le(u"[相关设置]\r\n帐号=张三\r\n[s]\r\nk=1\r\n")},
        {"the program's own form", "[s]\r\nk=\"\"a\\r\\nb\"\"\r\nj=\"\" x \"\"\r\n"},
    };
}

// Differences the README lists, by case, with the reason in a word.
const std::map<std::string, std::string> kKnownDifferences = {
    {"a removal of a duplicated key", "a removal takes every line of the key, not the first"},
    {"the program's own form", "values this program wrote in its own quoted form decode here"},
};

// Escapes any byte outside printable ASCII, and the backslash itself, as \xHH, so a result stays
// on one output line and a literal backslash cannot be read as an escape; for example "a\r" prints
// as a\x0D.
std::string visible(const std::string& bytes) {
    std::string out;
    for (const unsigned char c : bytes) {
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            out += static_cast<char>(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
    }
    return out;
}

// A missing key yields the empty default, so a missing key and an empty value read the same here.
// The string is built from the returned count, and values longer than the buffer come back cut
// short.
std::string windowsRead(const std::filesystem::path& path, const std::string& section,
                        const std::string& key) {
    char buffer[4096];
    const DWORD n = GetPrivateProfileStringA(section.c_str(), key.c_str(), "", buffer,
                                             sizeof buffer, path.string().c_str());
    return std::string(buffer, n);
}

void writeBytes(const std::filesystem::path& path, const std::string& bytes) {
    // Binary mode keeps the C runtime from translating line ends, which would change the very
    // bytes the line-end cases probe.
    FILE* f = _wfopen(path.c_str(), L"wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

// Counts each comparison, records every case name that differed at least once, and counts the
// differences whose case is not in kKnownDifferences.
struct Tally {
    int probes = 0, unexpected = 0;
    std::set<std::string> differing;

    void compare(const std::string& caseName, const std::string& what, const std::string& ours,
                 const std::string& windows) {
        ++probes;
        // A differing case is recorded even when it is known, because main later checks that each
        // listed case really did differ.
        if (ours == windows) return;
        differing.insert(caseName);
        const bool known = kKnownDifferences.count(caseName) != 0;
        unexpected += known ? 0 : 1;
        std::printf("%s %s | %s: ours \"%s\", Windows \"%s\"\n", known ? "known     " : "DIFFERENT",
                    caseName.c_str(), visible(what).c_str(), visible(ours).c_str(),
                    visible(windows).c_str());
    }
};

}  // namespace

int main() {
    // Exits with 2 rather than the failure code 1, so a machine with the wrong ANSI code page is
    // told apart from a real difference.
    if (GetACP() != 936) {
        std::printf("the ANSI code page is %u, not 936 (run with LC_ALL=zh_CN.UTF-8)\n", GetACP());
        return 2;
    }
    wchar_t temp[MAX_PATH];
    // A directory named after the process id keeps runs that overlap from writing the same
    // config.ini.
    GetTempPathW(MAX_PATH, temp);
    const std::filesystem::path dir =
        std::filesystem::path(temp) / ("tavimo-compare-" + std::to_string(GetCurrentProcessId()));
    std::filesystem::create_directories(dir);
    const std::filesystem::path path = dir / "config.ini";

    // Absent names and other letter cases are probed on purpose, so each file gets all 6 × 7 = 42
    // section and key pairs, missing ones included.
    const std::vector<std::string> sections = {"s", "S", "t", "none", "相关设置"_gbk, "\xB0\x5D"};
    const std::vector<std::string> keys = {"k", "K", "j", "m", "none", "帐号"_gbk, "留言内容"_gbk};
    Tally tally;
    for (const auto& file : files()) {
        // The same path is reused, and each case overwrites the previous file completely.
        writeBytes(path, file.content);
        for (const auto& section : sections) {
            for (const auto& key : keys) {
                // A fresh ProfileFile is made for every probe, so each read goes to the file as it
                // now is on disk.
                tally.compare(file.name, "[" + section + "] " + key,
                              ProfileFile(path).read(section, key),
                              windowsRead(path, section, key));
            }
        }
    }

    // What this program writes, Windows reads the same, except the program's own form.
    struct Written {
        std::string value;
        bool ownForm;  // written in the program's own quoted form
    };
    // The ownForm flag files the comparison under the known case name. A difference there is
    // expected, and if none shows, the final loop reports the listing as stale.
    const std::vector<Written> written = {
        {"plain", false},
        {"", false},
        {"张三 & 李四"_gbk, false},
        {"C:\\new", false},
        {"a=b", false},
        {"\"starts", false},
        {"ends'", false},
        {"x;y#z", false},
        {"line one\r\nline two", true},
        {" blanks at the ends ", true},
        {"'quoted'", true},
    };
    for (const auto& [value, ownForm] : written) {
        // The file is deleted first, so each write starts from no file.
        std::filesystem::remove(path);
        ProfileFile(path).write("s", "k", value);
        tally.compare(ownForm ? "the program's own form" : "written by this program",
                      "written " + value, value, windowsRead(path, "s", "k"));
    }

    // The old plain-text password must go for good, duplicates included.
    const std::string duplicated = "[s]\r\nk=1\r\nk=2\r\n";
    // Both sides start from the same bytes: ours removes and reads back, then the file is restored
    // and Windows removes by writing a null value.
    writeBytes(path, duplicated);
    ProfileFile(path).remove("s", "k");
    const std::string ours = ProfileFile(path).read("s", "k");
    writeBytes(path, duplicated);
    WritePrivateProfileStringA("s", "k", nullptr, path.string().c_str());
    // Both results are read through the same path for comparison, except ours was read back by
    // ProfileFile itself.
    tally.compare("a removal of a duplicated key", "removed k", ours, windowsRead(path, "s", "k"));
    std::filesystem::remove_all(dir);

    for (const auto& [name, reason] : kKnownDifferences) {
        // A listed case that never differed is counted as unexpected, so the README list cannot
        // keep a difference that has gone.
        if (tally.differing.count(name) == 0) {
            std::printf("LISTED BUT SAME %s: the README's difference no longer shows\n",
                        name.c_str());
            ++tally.unexpected;
        }
    }
    std::printf("%d probes, %zu cases differ, %d not listed\n", tally.probes,
                tally.differing.size(), tally.unexpected);
    // Succeeds only when no difference was unlisted and every listed difference appeared.
    return tally.unexpected == 0 ? 0 : 1;
}
