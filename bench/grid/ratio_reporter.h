// A console reporter that also keeps each benchmark's CPU and wall time per
// iteration (the median with --benchmark_repetitions), to print ratios
// between two benchmarks at the end.
#pragma once

#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace zembrit::bench {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (median || (run.run_type == Run::RT_Iteration && run.repetitions <= 1)) {
                times_[run.run_name.str()] = {run.GetAdjustedCPUTime(), run.GetAdjustedRealTime()};
            }
        }
    }

    // "<numerator> / <denominator>: CPU x, wall y" when both ran.
    void PrintRatio(const std::string& numerator, const std::string& denominator) const {
        const auto n = times_.find(numerator);
        const auto d = times_.find(denominator);
        if (n == times_.end() || d == times_.end() || d->second.first <= 0 ||
            d->second.second <= 0) {
            return;
        }
        std::printf("  %s / %s: CPU %.1f, wall %.1f\n", numerator.c_str(), denominator.c_str(),
                    n->second.first / d->second.first, n->second.second / d->second.second);
    }

private:
    std::map<std::string, std::pair<double, double>> times_; // CPU, wall
};

} // namespace zembrit::bench
