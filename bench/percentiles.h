#pragma once
// p50 and p95 of timed passes, for the benchmarks that print them beside their floor.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace bench {

struct Percentiles {
    double p50 = 0.0, p95 = 0.0;
};

inline Percentiles percentiles(std::vector<double> v)
{
    if (v.empty()) return {};
    std::sort(v.begin(), v.end());
    return {v[v.size() / 2], v[std::min(v.size() - 1, v.size() * 95 / 100)]};
}

// Seconds each of passes calls of f(i) took.
template <class F>
std::vector<double> timed(int passes, F&& f)
{
    std::vector<double> out;
    out.reserve(passes);
    for (int i = 0; i < passes; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        f(i);
        out.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    return out;
}

// Counters: p50 and p95 of the runs and the floor (seconds, shown times scale), and both ratios to the floor.
inline void put_vs_floor(benchmark::State& state, const std::vector<double>& runs, double floor, double scale,
                         const std::string& p50_name, const std::string& p95_name, const std::string& floor_name)
{
    const Percentiles p = percentiles(runs);
    state.counters[p50_name] = p.p50 * scale;
    state.counters[p95_name] = p.p95 * scale;
    state.counters[floor_name] = floor * scale;
    state.counters["p50_vs_floor"] = p.p50 / floor;
    state.counters["p95_vs_floor"] = p.p95 / floor;
}

}  // namespace bench
