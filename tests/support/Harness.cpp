#include "support/Harness.h"

#include <unistd.h>

#include <atomic>
#include <fstream>

#include "settings/ProfileFile.h"
#include "text/Gbk.h"

namespace tavimo::test {

namespace {
std::filesystem::path freshFolder() {
    static std::atomic<int> counter{0};
    auto path = std::filesystem::temp_directory_path() /
                ("tavimo-harness-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
    return path;
}
}  // namespace

Harness::Harness() : dir(freshFolder()) {
    site.clock = [this] { return window.now(); };
    start();
}

Harness::~Harness() {
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
}

void Harness::start() {
    settings = std::make_unique<AppSettings>(dir, dir, passwords);
    program = std::make_unique<Program>(window, desktop, site, *settings, settings->siteProfile());
    window.onClick = [this](Unit unit) { program->clicked(unit); };
}

std::string Harness::saved(const std::string& keyUtf8) const {
    return gbkToUtf8(ProfileFile(dir / "config.ini").read("相关设置"_gbk, utf8ToGbk(keyUtf8)));
}

bool Harness::configHas(const std::string& keyUtf8) const {
    std::ifstream in(dir / "config.ini", std::ios::binary);
    const std::string content((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
    return content.find(utf8ToGbk(keyUtf8) + "=") != std::string::npos;
}

void Harness::writeConfig(const std::string& contentUtf8) const {
    std::ofstream(dir / "config.ini", std::ios::binary) << utf8ToGbk(contentUtf8);
}

void Harness::writeVersion(const std::string& version) const {
    std::ofstream(dir / "version.ini", std::ios::binary)
        << utf8ToGbk("[相关设置]\r\nversion=" + version + "\r\n");
}

void Harness::login(const std::string& account, const std::string& password) {
    window.type(Unit::编辑框_帐号, account);
    window.type(Unit::编辑框_密码, password);
    window.click(Unit::按钮_登陆);
}

}  // namespace tavimo::test
