// Cutting friend and check-in entries out of generated pages of 100 KB, 1 MB and 8 MB. The
// time per byte should stay flat across the sizes, also on the pages with many markers and
// nothing to find behind them, where a backward search from every marker would run to the
// page's start. The floor in the same run: memmem finding every entry marker of the same page;
// the cut should stay within 2x of it.
//
//   build/bench/tavimo_bench
#include <benchmark/benchmark.h>
#include <string.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <utility>

#include "checkin/CheckinPage.h"
#include "friends/FriendPage.h"
#include "support/RatioReporter.h"
#include "text/Gbk.h"

namespace tavimo {
namespace {

const std::string kAvatarMarker = avatarMarker(SiteProfile{}.avatar);

std::string grow(std::string page, std::size_t size, const std::function<std::string(int)>& item) {
    for (int i = 0; page.size() < size; ++i) page += item(i);
    return page;
}

std::string friendPage(std::size_t size) {
    const std::string name = "好友"_gbk;
    const std::string sign = "签名：今天天气很好"_gbk;
    return grow("<html><head><title>" + "我的好友"_gbk + "</title></head><body><ul>\n", size,
                [&](int i) {
                    const std::string id = std::to_string(10000 + i % 90000);
                    return "<li><div class=\"pic\"><a href=\"http://blog.example/?id=" + id +
                           "\"><img src=\"http://img.example/a/" + id +
                           ".jpg\" /></a></div><p><a href=\"http://blog.example/?id=" + id + "\">" +
                           name + id + "</a></p><p class=\"sign\">" + sign + "</p></li>\n";
                });
}

// Markers only, no "id=" anywhere.
std::string friendMarkersOnly(std::size_t size) {
    return grow("<html><body>", size, [](int) { return std::string("n</a></p><p>"); });
}

std::string checkinPage(std::size_t size) {
    const std::string name = "用户"_gbk;
    return grow("<html><body><div class=\"users\">\n", size, [&](int i) {
        const std::string id = std::to_string(10000 + i % 90000);
        return "<dl class=\"user\"><dt><a href=\"http://space.example/?uid=" + id +
               "\" target=\"_blank\">" + name + id + "</a></dt><dd><a href=\"http://blog.example/" +
               id + "\" target=\"_blank\"><img " + kAvatarMarker + "lhost:18086/avatar/" + id +
               ".jpg' width=\"48\" height=\"48\" /></a></dd></dl>\n";
    });
}

// Avatars behind user links, no "id=" anywhere.
std::string checkinMarkersOnly(std::size_t size) {
    return grow("<html><body>", size, [](int) { return "<dd><a href=" + kAvatarMarker + "x"; });
}

// Each page is built once per size and kept for every run of its benchmark.
const std::string& page(std::string (*make)(std::size_t), std::size_t size) {
    static std::map<std::pair<std::string (*)(std::size_t), std::size_t>, std::string> pages;
    auto [at, added] = pages.try_emplace({make, size});
    if (added) at->second = make(size);
    return at->second;
}

void reportThroughput(benchmark::State& state, std::size_t pageBytes, std::size_t entries) {
    const double bytes = static_cast<double>(state.iterations()) * static_cast<double>(pageBytes);
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
    // Seconds per byte, shown with its SI prefix ("1.2ns").
    state.counters["per_byte"] =
        benchmark::Counter(bytes, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["entries"] = static_cast<double>(entries);
}

void cutFriends(benchmark::State& state, std::string (*make)(std::size_t)) {
    const std::string& text = page(make, static_cast<std::size_t>(state.range(0)));
    std::size_t entries = 0;
    for (auto _ : state) {
        auto cut = cutFriendEntries(text);
        entries = cut.size();
        benchmark::DoNotOptimize(cut);
    }
    reportThroughput(state, text.size(), entries);
}

void cutCheckins(benchmark::State& state, std::string (*make)(std::size_t)) {
    const std::string& text = page(make, static_cast<std::size_t>(state.range(0)));
    std::size_t entries = 0;
    for (auto _ : state) {
        auto cut = cutCheckinEntries(text, kAvatarMarker);
        entries = cut.size();
        benchmark::DoNotOptimize(cut);
    }
    reportThroughput(state, text.size(), entries);
}

// The floor: every occurrence of the entry marker found with memmem, nothing cut.
void memmemScan(benchmark::State& state, std::string (*make)(std::size_t), std::string marker) {
    const std::string& text = page(make, static_cast<std::size_t>(state.range(0)));
    std::size_t found = 0;
    for (auto _ : state) {
        found = 0;
        const char* at = text.data();
        const char* const end = text.data() + text.size();
        while (const void* hit =
                   ::memmem(at, static_cast<std::size_t>(end - at), marker.data(), marker.size())) {
            ++found;
            at = static_cast<const char*>(hit) + marker.size();
        }
        benchmark::DoNotOptimize(found);
    }
    reportThroughput(state, text.size(), found);
}

void sizes(benchmark::internal::Benchmark* b) {
    b->Arg(100 << 10)->Arg(1 << 20)->Arg(8 << 20)->Unit(benchmark::kMicrosecond);
}

BENCHMARK_CAPTURE(cutFriends, friendPage, friendPage)->Apply(sizes);
BENCHMARK_CAPTURE(cutFriends, markersWithoutIds, friendMarkersOnly)->Apply(sizes);
BENCHMARK_CAPTURE(cutCheckins, checkinPage, checkinPage)->Apply(sizes);
BENCHMARK_CAPTURE(cutCheckins, markersWithoutIds, checkinMarkersOnly)->Apply(sizes);
BENCHMARK_CAPTURE(memmemScan, friendPage, friendPage, "</a></p><p")->Apply(sizes);
BENCHMARK_CAPTURE(memmemScan, friendMarkersWithoutIds, friendMarkersOnly, "</a></p><p")
    ->Apply(sizes);
BENCHMARK_CAPTURE(memmemScan, checkinPage, checkinPage, kAvatarMarker)->Apply(sizes);
BENCHMARK_CAPTURE(memmemScan, checkinMarkersWithoutIds, checkinMarkersOnly, kAvatarMarker)
    ->Apply(sizes);

// Each cut against the memmem scan of the same page.
void printRatios(const tavimo::bench::RatioReporter& results) {
    struct Pair {
        const char *cut, *floor;
    };
    const Pair pairs[] = {
        {"cutFriends/friendPage", "memmemScan/friendPage"},
        {"cutFriends/markersWithoutIds", "memmemScan/friendMarkersWithoutIds"},
        {"cutCheckins/checkinPage", "memmemScan/checkinPage"},
        {"cutCheckins/markersWithoutIds", "memmemScan/checkinMarkersWithoutIds"},
    };
    std::printf("\ncut CPU time / memmem scan of its markers (target <= 2 on the site's pages):\n");
    for (const Pair& pair : pairs) {
        for (const char* size : {"102400", "1048576", "8388608"}) {
            const auto* cut = results.find(std::string(pair.cut) + "/" + size);
            const auto* floor = results.find(std::string(pair.floor) + "/" + size);
            if (!cut || !floor) continue;
            std::printf("  %-32s %8s bytes  %.2f\n", pair.cut, size,
                        cut->cpuSeconds / floor->cpuSeconds);
        }
    }
}

}  // namespace
}  // namespace tavimo

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    tavimo::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    tavimo::printRatios(reporter);
    benchmark::Shutdown();
    return 0;
}
