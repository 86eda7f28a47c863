/*
 * Wires the fakes to a real AppSettings and Program. Its helpers convert between the tests' UTF-8
 * and the GBK files in dir.
 */
#include "support/Harness.h"

#include "settings/ProfileFile.h"
#include "text/Gbk.h"

namespace tavimo::test {

Harness::Harness() {
    // Requests are stamped with the window's virtual time, so atMs lines up with at() and delay.
    site.clock = [this] { return window.now(); };
    start();
}

void Harness::start() {
    settings = std::make_unique<AppSettings>(dir, dir, passwords);
    program = std::make_unique<Program>(window, desktop, site, *settings, settings->siteProfile());
    // onClick is rebound on each start, so clicks reach the newest program.
    window.onClick = [this](Unit unit) { program->clicked(unit); };
}

std::string Harness::saved(const std::string& keyUtf8) const {
    return gbkToUtf8(ProfileFile(dir / "config.ini").read("相关设置"_gbk, utf8ToGbk(keyUtf8)));
}

bool Harness::configHas(const std::string& keyUtf8) const {
    // A raw byte search for "key=" anywhere in the file. It ignores sections and also matches a
    // longer key that ends in the same text.
    return readFile(dir / "config.ini").find(utf8ToGbk(keyUtf8) + "=") != std::string::npos;
}

void Harness::writeConfig(const std::string& contentUtf8) const {
    writeFile(dir / "config.ini", utf8ToGbk(contentUtf8));
}

void Harness::writeVersion(const std::string& version) const {
    writeFile(dir / "version.ini", utf8ToGbk("[相关设置]\r\nversion=" + version + "\r\n"));
}

void Harness::login(const std::string& account, const std::string& password) {
    window.type(Unit::编辑框_帐号, account);
    window.type(Unit::编辑框_密码, password);
    // If 按钮_登陆 is disabled, the click is only traced as ignored.
    window.click(Unit::按钮_登陆);
}

}  // namespace tavimo::test
