#pragma once
// What the benchmarks measure with: the wall time of a piece of work, and
// the median of repeated measures.

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

inline double SecondsOf(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

inline double Median(std::vector<double> values) {
    std::ranges::sort(values);
    return values[values.size() / 2];
}
