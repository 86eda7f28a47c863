// Cutting friend and check-in entries out of generated pages of 100 KB, 1 MB and 8 MB. The
// time per byte should stay flat across the sizes, also on the pages with many markers and
// nothing to find behind them, where a backward search from every marker would run to the
// page's start.
#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <string>
#include <utility>

#include "checkin/CheckinPage.h"
#include "friends/FriendPage.h"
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

void sizes(benchmark::internal::Benchmark* b) {
    b->Arg(100 << 10)->Arg(1 << 20)->Arg(8 << 20)->Unit(benchmark::kMicrosecond);
}

BENCHMARK_CAPTURE(cutFriends, friendPage, friendPage)->Apply(sizes);
BENCHMARK_CAPTURE(cutFriends, markersWithoutIds, friendMarkersOnly)->Apply(sizes);
BENCHMARK_CAPTURE(cutCheckins, checkinPage, checkinPage)->Apply(sizes);
BENCHMARK_CAPTURE(cutCheckins, markersWithoutIds, checkinMarkersOnly)->Apply(sizes);

}  // namespace
}  // namespace tavimo
