#pragma once
// The whole program on fakes: a window on a virtual clock, a scripted site, a desktop,
// a password store, and real settings files in a fresh temporary folder.
#include <filesystem>
#include <memory>
#include <string>

#include "settings/AppSettings.h"
#include "shell/Program.h"
#include "support/FakePasswordStore.h"
#include "support/FakeSite.h"
#include "support/FakeWindow.h"
#include "support/TempFolder.h"

namespace tavimo::test {

class Harness {
public:
    Harness();

    TempFolder folder{"tavimo-harness"};
    std::filesystem::path dir = folder.path();  // holds config.ini and version.ini
    FakeWindow window;
    FakeRequests site;
    FakeDesktop desktop;
    FakePasswordStore passwords;
    std::unique_ptr<AppSettings> settings;
    std::unique_ptr<Program> program;

    ProgramState& state() { return program->context().state; }
    // config.ini's value (UTF-8) for a key of section "相关设置"; empty when absent.
    std::string saved(const std::string& keyUtf8) const;
    bool configHas(const std::string& keyUtf8) const;
    void writeConfig(const std::string& contentUtf8) const;  // GBK on disk
    void writeVersion(const std::string& version) const;
    // Builds the program (again) on the settings in `dir`; the window-created sequence is the
    // test's to run.
    void start();
    // Types account and password and clicks 按钮_登陆.
    void login(const std::string& account = "demo", const std::string& password = "demo123");
};

}  // namespace tavimo::test
