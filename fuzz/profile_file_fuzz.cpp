// config.ini as any editor may have left it, through the public calls only: reading changes
// nothing on disk, a key written reads back as written (also by the message's reader, which
// knows the earlier builds' quoted form), every other key reads as before, and writing the same
// value again leaves the file as it is. A value read in the earlier form is exactly what an
// earlier build wrote for the text it gives.
#include <fuzzer/FuzzedDataProvider.h>
#include <stdlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Check.h"
#include "settings/EarlierQuotedForm.h"
#include "settings/ProfileFile.h"
#include "text/Gbk.h"

namespace {

namespace fs = std::filesystem;
using tavimo::ProfileFile;

// One folder for the whole run, on tmpfs where there is one: every input writes files.
const fs::path& folder() {
    static const fs::path path = [] {
        const fs::path base =
            fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        std::string name = (base / "tavimo-fuzz-XXXXXX").string();
        if (!::mkdtemp(name.data())) std::abort();
        std::atexit([] { fs::remove_all(folder()); });
        return fs::path(name);
    }();
    return path;
}

std::string slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// Names the file seems to hold: every "[...]" line's inside and every text before a "=".
std::pair<std::vector<std::string>, std::vector<std::string>> namesIn(std::string_view content) {
    std::vector<std::string> sections, keys;
    while (!content.empty() && sections.size() + keys.size() < 40) {
        const auto end = content.find_first_of("\r\n");
        const std::string_view line = trimmed(content.substr(0, end));
        content.remove_prefix(end == std::string_view::npos ? content.size() : end + 1);
        if (line.size() > 1 && line.front() == '[') {
            sections.emplace_back(trimmed(line.substr(1, line.rfind(']') - 1)));
        } else if (const auto eq = line.find('='); eq != std::string_view::npos) {
            keys.emplace_back(trimmed(line.substr(0, eq)));
        }
    }
    return {sections, keys};
}

// How earlier builds stored a value that needed quoting.
std::string earlierQuotedForm(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '\\' || c == '"') out += '\\';
        out += c == '\r' ? std::string("\\r") : c == '\n' ? std::string("\\n") : std::string(1, c);
    }
    return out + '"';
}

// Names match ignoring ASCII case; folding every byte errs on the side of "the same".
bool alike(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) {
            return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
        };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using tavimo::operator""_gbk;
    static const std::string kSections[] = {"相关设置"_gbk, "站点"_gbk, "Sec", "a b"};
    static const std::string kKeys[] = {"帐号"_gbk, "留言内容"_gbk, "密码"_gbk, "Key", "k"};

    FuzzedDataProvider input(data, size);
    const std::string& section = input.PickValueInArray(kSections);
    const std::string& key = input.PickValueInArray(kKeys);
    // A value is GBK text, which a zero byte would end.
    std::string value = tavimo::utf8ToGbk(tavimo::gbkToUtf8(input.ConsumeRandomLengthString(64)));
    value = value.substr(0, value.find('\0'));
    const std::string content = input.ConsumeRemainingBytesAsString();

    const fs::path path = folder() / "config.ini";
    fs::remove(path);
    if (!content.empty()) std::ofstream(path, std::ios::binary) << content;

    auto [sections, keys] = namesIn(content);
    sections.push_back(section);
    keys.push_back(key);
    ProfileFile file(path);
    std::vector<std::string> before;
    for (const auto& s : sections)
        for (const auto& k : keys) before.push_back(file.read(s, k));
    FUZZ_CHECK(slurp(path) == content);  // reading never writes

    for (const auto& s : sections) {
        for (const auto& k : keys) {
            const std::string stored = file.readStored(s, k);
            if (const auto earlier = tavimo::decodeEarlierQuotedForm(stored))
                FUZZ_CHECK(earlierQuotedForm(*earlier) == stored);
        }
    }

    FUZZ_CHECK(file.write(section, key, value));
    FUZZ_CHECK(file.read(section, key) == value);
    const std::string stored = file.readStored(section, key);
    FUZZ_CHECK(tavimo::decodeEarlierQuotedForm(stored).value_or(
                   ProfileFile::decodeStored(stored)) == value);
    std::size_t i = 0;
    for (const auto& s : sections) {
        for (const auto& k : keys) {
            if (!(alike(s, section) && alike(k, key))) FUZZ_CHECK(file.read(s, k) == before[i]);
            ++i;
        }
    }
    const std::string written = slurp(path);
    FUZZ_CHECK(file.write(section, key, value));
    FUZZ_CHECK(slurp(path) == written);
    return 0;
}
