// Whole harvests (the login click: sign-in, every friend page, the list filled) through the
// real main window and network request object against a local site, for 10, 100 and 300 pages
// of 10 friends and for one page of 10,000; in the same run the floor: the same requests made
// in sequence by a plain HTTP client plus the program's 10 ms wait per page. The program
// should stay within 1.3x of its floor, its pages should not slow down as the list grows, and
// its event loop should never stall for more than 50 ms (a 5 ms timer's largest gap).
//
//   xvfb-run -a build/bench/tavimo_harvest_bench
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QNetworkAccessManager>
#include <QTest>
#include <QTimer>
#include <QWebEngineProfile>
#include <algorithm>
#include <cstdio>
#include <numeric>

#include "core/Context.h"
#include "platform/window/MainWindow.h"
#include "platform/network/NetworkRequestFactory.h"
#include "platform/window/PageViewDrawing.h"
#include "platform/network/SharedCookieJar.h"
#include "shell/LoginClick.h"
#include "support/FriendPagesSite.h"
#include "support/RatioReporter.h"
#include "text/Gbk.h"

namespace tavimo::bench {
namespace {

using Ms = std::chrono::duration<double, std::milli>;

class NoDesktop : public Desktop {
public:
    void openUrl(const std::string&) override {}
    std::optional<std::string> download(const std::string&) override { return std::nullopt; }
};

class NoSettings : public SettingsStore {
public:
    bool configExists() const override { return true; }
    Saved load() const override { return {}; }
    void loadPassword(const std::string&, PasswordStore::Loaded done) override { done({}); }
    std::string localVersion() const override { return "1.292"; }
    void saveAccount(const std::string&) override {}
    void savePassword(const std::string&, const std::string&, PasswordStore::Stored done) override {
        done(true);
    }
    void saveMessage(const std::string&) override {}
    void saveStartPosition(const std::string&) override {}
    std::vector<WriteProblem> takeWriteProblems() override { return {}; }
};

SiteProfile allOn(const std::string& authority) {
    SiteProfile site;
    for (Role role :
         {Role::SignIn, Role::Space, Role::Blog, Role::Community, Role::SignOut, Role::Maker})
        site.address(role) = *parseSiteAddress(authority);
    return site;
}

// The site and the program as main composes it, minus the settings files and the keyring.
struct Rig {
    Rig() : context{window, desktop, requests, settings, allOn(site.authority())} {
        network.setCookieJar(new SharedCookieJar(profile.cookieStore(), &network));
        window.show();
        if (!QTest::qWaitForWindowExposed(&window)) throw std::runtime_error("no display");
    }
    FriendPagesSite site;
    QWebEngineProfile profile;
    QNetworkAccessManager network;
    NetworkRequestFactory requests{network};
    MainWindow window{&profile};
    NoDesktop desktop;
    NoSettings settings;
    Context context;
};

// Made at the first run and gone before the application.
std::unique_ptr<Rig> theRig;
Rig& rig() {
    if (!theRig) theRig = std::make_unique<Rig>();
    return *theRig;
}

// The largest gap between two ticks of a 5 ms timer: how long the event loop was held.
class StallWatch {
public:
    StallWatch() {
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] {
            const auto now = Clock::now();
            m_longest = std::max(m_longest, Ms(now - m_last).count());
            m_last = now;
        });
        m_timer.start(5);
    }
    double longestMs() const { return std::max(m_longest, Ms(Clock::now() - m_last).count()); }

private:
    QTimer m_timer;
    Clock::time_point m_last = Clock::now();
    double m_longest = 0;
};

struct Harvested {
    double seconds = 0;
    double longestStallMs = 0;
    int friends = 0;
    std::vector<Clock::time_point> pageTimes;
};

Harvested harvest(int pages, int friendsPerPage) {
    Rig& r = rig();
    r.site.serve(pages, friendsPerPage);
    Context& c = r.context;
    c.state = ProgramState{};  // a fresh program: the harvest runs once per run
    c.window.setCaption(Unit::按钮_登陆, "登陆"_gbk);
    c.window.setEditText(Unit::编辑框_帐号, "demo");
    c.window.setEditText(Unit::编辑框_密码, "demo123");

    Harvested out;
    StallWatch watch;
    const auto start = Clock::now();
    loginOrLogout(c);
    out.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    out.longestStallMs = watch.longestMs();
    out.friends = c.window.listCount();
    out.pageTimes = r.site.pageTimes();
    QTest::qWait(300);  // the page view's load of the personal space, outside the time
    return out;
}

// Mean time per page over `count` pages from `first` (page times are request arrivals).
double perPageMs(const std::vector<Clock::time_point>& times, std::size_t first,
                 std::size_t count) {
    if (times.size() < first + count + 1) return 0;
    return Ms(times[first + count] - times[first]).count() / static_cast<double>(count);
}

void programHarvest(benchmark::State& state, int pages, int friendsPerPage) {
    double longestStall = 0;
    Harvested last;
    for (auto _ : state) {
        last = harvest(pages, friendsPerPage);
        state.SetIterationTime(last.seconds);
        longestStall = std::max(longestStall, last.longestStallMs);
        if (last.friends != pages * friendsPerPage) state.SkipWithError("friends missing");
    }
    const std::size_t n = last.pageTimes.size();
    state.counters["friends"] = last.friends;
    state.counters["stall_ms"] = longestStall;
    if (n > 21) {
        state.counters["first10_ms"] = perPageMs(last.pageTimes, 0, 10);
        state.counters["last10_ms"] = perPageMs(last.pageTimes, n - 11, 10);
    }
}

void floorHarvest(benchmark::State& state, int pages, int friendsPerPage) {
    for (auto _ : state) {
        rig().site.serve(pages, friendsPerPage);
        const auto start = Clock::now();
        const int friends = plainClientHarvest(rig().site, pages);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        if (friends != pages * friendsPerPage) state.SkipWithError("friends missing");
    }
}

// One status text set and repainted at once, as every workflow step does: what a repaint of
// the status line costs the window.
void statusRepaint(benchmark::State& state) {
    MainWindow& window = rig().window;
    int i = 0;
    for (auto _ : state) {
        window.setStatus("好友页面提取正常,开始提取每个好友.........."_gbk + std::to_string(++i));
        window.repaintStatus();
    }
}

struct Shape {
    const char* name;
    int pages, friendsPerPage, iterations;
};
constexpr Shape kShapes[] = {{"harvest/10", 10, 10, 5},
                             {"harvest/100", 100, 10, 3},
                             {"harvest/300", 300, 10, 2},
                             {"fill/10000", 1, 10000, 5}};

void summarize(const RatioReporter& results) {
    std::printf("\n");
    for (const Shape& shape : kShapes) {
        const auto* program = results.findPrefix(std::string(shape.name) + "/program/");
        const auto* floor = results.findPrefix(std::string(shape.name) + "/floor/");
        if (!program || !floor) continue;
        std::printf("%-12s program %8.1f ms  floor %8.1f ms  program/floor %.2f  stall %.0f ms\n",
                    shape.name, program->seconds * 1e3, floor->seconds * 1e3,
                    program->seconds / floor->seconds, program->counters.at("stall_ms"));
        if (program->counters.count("first10_ms")) {
            const double first = program->counters.at("first10_ms");
            const double last = program->counters.at("last10_ms");
            std::printf("%-12s per page: first 10 %.2f ms, last 10 %.2f ms (last/first %.2f)\n", "",
                        first, last, last / first);
        }
    }
    std::printf("targets: program/floor <= 1.3, longest stall <= 50 ms, last 10 pages no slower\n");
}

}  // namespace
}  // namespace tavimo::bench

int main(int argc, char** argv) {
    using namespace tavimo::bench;
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QApplication app(argc, argv);
    tavimo::drawPageViewWithoutSoftwareOpenGl();
    for (const Shape& shape : kShapes) {
        for (const char* side : {"program", "floor"}) {
            const auto run = std::string(side) == "program" ? programHarvest : floorHarvest;
            benchmark::RegisterBenchmark((std::string(shape.name) + "/" + side).c_str(),
                                         [run, shape](benchmark::State& state) {
                                             run(state, shape.pages, shape.friendsPerPage);
                                         })
                ->Iterations(shape.iterations)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
        }
    }
    benchmark::RegisterBenchmark("statusRepaint", statusRepaint)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    summarize(reporter);
    theRig.reset();
    benchmark::Shutdown();
    return 0;
}
