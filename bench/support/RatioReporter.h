#pragma once
// Google Benchmark's console output, plus what each run measured, kept by name so that a
// benchmark's main can print it against its floor from the same run.
#include <benchmark/benchmark.h>

#include <map>
#include <string>

namespace tavimo::bench {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    struct Result {
        double seconds = 0;     // real time of one iteration
        double cpuSeconds = 0;  // its CPU time: the fairer measure on a busy machine
        std::map<std::string, double> counters;
    };

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
            Result& result = m_results[run.benchmark_name()];
            const double perSecond = benchmark::GetTimeUnitMultiplier(run.time_unit);
            result.seconds = run.GetAdjustedRealTime() / perSecond;
            result.cpuSeconds = run.GetAdjustedCPUTime() / perSecond;
            for (const auto& [name, counter] : run.counters) result.counters[name] = counter.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Nothing when the run was filtered out or failed.
    const Result* find(const std::string& name) const {
        const auto at = m_results.find(name);
        return at == m_results.end() ? nullptr : &at->second;
    }

    // The first run whose name begins with `prefix` ("harvest/10/program/" of
    // "harvest/10/program/iterations:5/manual_time").
    const Result* findPrefix(const std::string& prefix) const {
        const auto at = m_results.lower_bound(prefix);
        if (at == m_results.end() || at->first.rfind(prefix, 0) != 0) return nullptr;
        return &at->second;
    }

private:
    std::map<std::string, Result> m_results;
};

}  // namespace tavimo::bench
