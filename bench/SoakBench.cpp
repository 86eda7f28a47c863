// A long roaming run in the page view: 200 blog visits of the demo site's friends, each
// shown for the workflows' 40 s scaled down (200 ms by default; --scale=0.005), printing the
// resident memory of the program and of the page view's engine processes (the renderer
// is the largest) at the start, after a
// warm-up of 20 visits and after all 200. Growth after the warm-up should stay within 30 MB.
//
//   xvfb-run -a build/bench/tavimo_soak [--visits=200] [--scale=0.005]
#include <QApplication>
#include <QTest>
#include <QWebEngineProfile>
#include <cstdio>
#include <cstring>
#include <string>

#include "access/Recipes.h"
#include "core/Pacing.h"
#include "demo-site/DemoSite.h"
#include "demo-site/Seed.h"
#include "platform/window/MainWindow.h"
#include "platform/window/PageViewDrawing.h"
#include "support/Rss.h"

namespace {

double option(int argc, char** argv, const char* name, double fallback) {
    const std::string prefix = std::string("--") + name + "=";
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], prefix.c_str(), prefix.size()) == 0)
            return std::stod(argv[i] + prefix.size());
    return fallback;
}

void print(const char* when, int visits) {
    using namespace tavimo::bench;
    const Descendants engine = descendantsResident();
    std::printf(
        "%-14s visits %4d  program %6.1f MB  engine processes %d: %6.1f MB, largest %6.1f MB\n",
        when, visits, static_cast<double>(ownResidentKb()) / 1024, engine.count,
        static_cast<double>(engine.totalKb) / 1024, static_cast<double>(engine.largestKb) / 1024);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    using namespace tavimo;
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QApplication app(argc, argv);
    drawPageViewWithoutSoftwareOpenGl();
    const int visits = static_cast<int>(option(argc, argv, "visits", 200));
    const double scale = option(argc, argv, "scale", 0.005);
    constexpr int kWarmUp = 20;

    demo::DemoSiteOptions options;
    options.ports = demo::Ports{0, 0, 0, 0, 0, 0, 0, 0};
    demo::DemoSite site(options);
    if (!site.start()) return 1;
    SiteProfile profile;
    profile.blog = *parseSiteAddress(site.authorities().blog);

    print("start", 0);
    {
        QWebEngineProfile webProfile;
        MainWindow window(&webProfile);
        window.setTimeScale(scale);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window)) return 1;
        const auto friends = demo::seedFriends();
        for (int i = 1; i <= visits; ++i) {
            window.navigate(
                blogUrl(profile, friends[static_cast<std::size_t>(i) % friends.size()].id));
            window.delay(pacing::kBlogVisit);
            if (i == kWarmUp) print("after warm-up", i);
        }
        print("after the run", visits);
    }
    site.stop();
    return 0;
}
