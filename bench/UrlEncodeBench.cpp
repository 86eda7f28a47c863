// Encoding a long message of mixed GBK and ASCII text, as the message post does.
#include <benchmark/benchmark.h>

#include <string>

#include "access/UrlEncode.h"
#include "text/Gbk.h"

namespace tavimo {
namespace {

void encodeMessage(benchmark::State& state) {
    std::string message;
    while (message.size() < 4096) message += "你好，朋友! Nice blog, see you at 8:30 :)"_gbk;
    for (auto _ : state) benchmark::DoNotOptimize(urlEncode(message));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * message.size()));
}
BENCHMARK(encodeMessage);

}  // namespace
}  // namespace tavimo
