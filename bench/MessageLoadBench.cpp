// The start with a long message in config.ini: reading the four values (as the start does)
// and putting the message into the real window's 留言内容 box, for a message of letters with
// no place to break (one line) and the same letters with a line break every 60 bytes, at
// 600 KiB and 2400 KiB. The floor in the same run: reading the file's bytes plainly. One line
// once took Qt's layout half a minute at 600 KiB. Every part should grow from 600 KiB to
// 2400 KiB about as its floor does (4x, a little more where the larger text leaves the cache;
// a square would grow 16x), and one line should stay within 10x of the broken text in the box.
//
//   xvfb-run -a build/bench/tavimo_message_bench
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTest>
#include <QWebEngineProfile>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "core/PasswordStore.h"
#include "platform/window/MainWindow.h"
#include "platform/window/PageViewDrawing.h"
#include "settings/AppSettings.h"
#include "settings/FileSystem.h"
#include "support/RatioReporter.h"
#include "text/Gbk.h"

namespace tavimo::bench {
namespace {

namespace fs = std::filesystem;

constexpr int kSizes[] = {600 << 10, 2400 << 10};
constexpr const char* kShapes[] = {"oneLine", "lineBreaks"};

class NoKeyring : public PasswordStore {
public:
    void save(const std::string&, const std::string&, Stored done) override { done(false); }
    void load(const std::string&, Loaded done) override { done({}); }
};

// "留言开始" and then letters to `size` bytes, every 60 of them followed by CR LF for the
// broken shape, in this build's own form: the value cannot stand plainly on its line then.
std::string storedMessage(std::size_t size, bool lineBreaks) {
    std::string value = lineBreaks ? "\"\"" : "";
    value += "留言开始"_gbk;
    for (std::size_t i = 0; value.size() < size; ++i) {
        value += static_cast<char>('a' + i % 26);
        if (lineBreaks && i % 60 == 59) value += "\\r\\n";
    }
    if (lineBreaks) value += "\"\"";
    return value;
}

// One folder per size and shape, with its config.ini, for the whole run.
const fs::path& folderFor(int size, bool lineBreaks) {
    static std::map<std::pair<int, bool>, fs::path> folders;
    auto [at, added] = folders.try_emplace({size, lineBreaks});
    if (added) {
        at->second = fs::temp_directory_path() /
                     ("tavimo-message-bench-" + std::to_string(size) + (lineBreaks ? "b" : "l"));
        fs::create_directories(at->second);
        std::ofstream(at->second / "config.ini", std::ios::binary)
            << "[相关设置]\r\n帐号=me\r\n留言开始数=3\r\n留言内容="_gbk
            << storedMessage(static_cast<std::size_t>(size), lineBreaks) << "\r\n";
    }
    return at->second;
}

void removeFolders() {
    for (const int size : kSizes) {
        for (const bool lineBreaks : {false, true})
            fs::remove_all(
                fs::temp_directory_path() /
                ("tavimo-message-bench-" + std::to_string(size) + (lineBreaks ? "b" : "l")));
    }
}

struct Window {
    Window() : window(&profile) {
        window.show();
        if (!QTest::qWaitForWindowExposed(&window)) throw std::runtime_error("no display");
    }
    QWebEngineProfile profile;
    MainWindow window;
};
std::unique_ptr<Window> theWindow;

void readBytes(benchmark::State& state, bool lineBreaks) {
    const fs::path config = folderFor(static_cast<int>(state.range(0)), lineBreaks) / "config.ini";
    for (auto _ : state) {
        FileError why = FileError::None;
        benchmark::DoNotOptimize(files::readAll(config, why));
    }
}

void loadSettings(benchmark::State& state, bool lineBreaks) {
    const fs::path dir = folderFor(static_cast<int>(state.range(0)), lineBreaks);
    NoKeyring keyring;
    const AppSettings settings(dir, dir, keyring);
    for (auto _ : state) benchmark::DoNotOptimize(settings.load());
}

void showInWindow(benchmark::State& state, bool lineBreaks) {
    const fs::path dir = folderFor(static_cast<int>(state.range(0)), lineBreaks);
    NoKeyring keyring;
    const std::string message = AppSettings(dir, dir, keyring).load().message;
    if (!theWindow) theWindow = std::make_unique<Window>();
    for (auto _ : state) {
        theWindow->window.setEditText(Unit::编辑框_留言内容, message);
        QCoreApplication::processEvents();  // the box is painted before the next round
        state.PauseTiming();
        theWindow->window.setEditText(Unit::编辑框_留言内容, "");
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

void summarize(const RatioReporter& results) {
    const auto cpu = [&](const std::string& name, const char* shape, int size) {
        const auto* result = results.find(name + "/" + shape + "/" + std::to_string(size));
        return result ? result->cpuSeconds : 0.0;
    };
    const auto growth = [&](const std::string& name, const char* shape) {
        const double small = cpu(name, shape, kSizes[0]), large = cpu(name, shape, kSizes[1]);
        return small > 0 && large > 0 ? large / small : 0.0;
    };
    std::printf(
        "\nCPU time at 2400 KiB / at 600 KiB, and that growth / the floor's growth\n"
        "(linear: about 1; a square: about 4):\n");
    for (const char* shape : kShapes) {
        const double floor = growth("readBytes", shape);
        for (const char* name : {"readBytes", "loadSettings", "showInWindow"}) {
            const double grown = growth(name, shape);
            if (grown > 0 && floor > 0)
                std::printf("  %-14s %-11s %5.2f  %5.2f\n", name, shape, grown, grown / floor);
        }
    }
    std::printf(
        "\nshowInWindow oneLine / lineBreaks (target <= 10: one line lays out the whole\n"
        "text, the broken one only the lines in sight):\n");
    for (const int size : kSizes) {
        const double one = cpu("showInWindow", "oneLine", size),
                     broken = cpu("showInWindow", "lineBreaks", size);
        if (one > 0 && broken > 0) std::printf("  %8d bytes  %.2f\n", size, one / broken);
    }
    std::printf(
        "\nloadSettings / readBytes of the same file (each of the four values reads and\n"
        "splits the whole file; this should not grow with the size):\n");
    for (const int size : kSizes) {
        for (const char* shape : kShapes) {
            const double load = cpu("loadSettings", shape, size),
                         floor = cpu("readBytes", shape, size);
            if (load > 0 && floor > 0)
                std::printf("  %-11s %8d bytes  %.2f\n", shape, size, load / floor);
        }
    }
}

}  // namespace
}  // namespace tavimo::bench

int main(int argc, char** argv) {
    using namespace tavimo::bench;
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QApplication app(argc, argv);
    tavimo::drawPageViewWithoutSoftwareOpenGl();
    const struct {
        const char* name;
        void (*run)(benchmark::State&, bool);
    } parts[] = {
        {"readBytes", readBytes}, {"loadSettings", loadSettings}, {"showInWindow", showInWindow}};
    for (const auto& part : parts) {
        for (const bool lineBreaks : {false, true}) {
            auto* b = benchmark::RegisterBenchmark(
                (std::string(part.name) + "/" + kShapes[lineBreaks ? 1 : 0]).c_str(),
                [run = part.run, lineBreaks](benchmark::State& state) { run(state, lineBreaks); });
            for (const int size : kSizes) b->Arg(size);
            b->Unit(benchmark::kMillisecond);
        }
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    summarize(reporter);
    theWindow.reset();
    removeFolders();
    benchmark::Shutdown();
    return 0;
}
