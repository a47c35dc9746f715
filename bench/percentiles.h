#pragma once
// p50 and p95 of timed passes, for the benchmarks that print them beside their floor.

#include <algorithm>
#include <chrono>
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

}  // namespace bench
