/*
 * Times a callable in microseconds and condenses a set of timings into median, 95th and 99th
 * percentile and maximum, for printing in one aligned line.
 */
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

// Small helpers for the benchmarks: time a callable, summarise a set of samples.
namespace bench {

using Clock = std::chrono::steady_clock;

template <typename F> double microseconds(F&& work) {
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

struct Summary {
    double median = 0;
    double p95 = 0;
    double p99 = 0;
    double max = 0;
};

// Takes the samples by value, so sorting leaves the caller's copy alone. An empty set gives all
// zeros. The index is floor(q·n), capped at n−1: with 10 samples the median is samples[5], and p95
// and p99 are both samples[9], the maximum.
inline Summary summarise(std::vector<double> samples) {
    if (samples.empty()) {
        return {};
    }
    std::sort(samples.begin(), samples.end());
    auto at = [&](double q) {
        return samples[std::min(samples.size() - 1, static_cast<std::size_t>(q * samples.size()))];
    };
    return {at(0.5), at(0.95), at(0.99), samples.back()};
}

// Prints median, p95 and p99 only. The maximum in the Summary is not printed.
inline void print(const char* what, const Summary& s, const char* unit) {
    std::printf("%-44s median %9.1f %s   p95 %9.1f %s   p99 %9.1f %s\n", what, s.median, unit,
                s.p95, unit, s.p99, unit);
}

} // namespace bench
