// The clock and the medians of the plain timing programs (those that are not
// Google Benchmark programs: the windows' Read click and its steps).
#pragma once

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

namespace zembrit::bench {

// Milliseconds by the monotonic clock (CLOCK_MONOTONIC on Linux, the
// performance counter on Windows), comparable between the processes of one
// machine.
inline double Now() {
    return std::chrono::duration<double, std::milli>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The middle one of `times` (the upper of the two middle ones for an even
// count); `times` is not empty.
inline double Median(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Runs `prepare` (untimed), then times `step`, `runs` times; their median.
inline double Time(int runs, const std::function<void()>& prepare,
                   const std::function<void()>& step) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        prepare();
        const double start = Now();
        step();
        times.push_back(Now() - start);
    }
    return Median(times);
}

} // namespace zembrit::bench
