// stats.h -- the median and range of a benchmark's runs, which the benchmarks print
// instead of the best run: on a shared machine the load drifts, and the median of
// interleaved runs is what a user sees most of the time. And the middle one of a few
// samples, which the e2e tests take of what the program holds.
#pragma once

#include <algorithm>
#include <vector>

namespace stats {

struct Spread {
    double median = 0, low = 0, high = 0;
};

// The median (the mean of the middle two for an even count) and the extremes; all 0
// for no values.
inline Spread SpreadOf(std::vector<double> values) {
    Spread s;
    if (values.empty()) return s;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    s.median = n % 2 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
    s.low = values.front();
    s.high = values.back();
    return s;
}

inline double Median(const std::vector<double>& values) { return SpreadOf(values).median; }

// The value in the middle of the sorted values, the upper of the middle two for an even
// count: a median that is one of the values, so that a count stays a count; 0 for none.
template <typename T>
T MiddleValue(std::vector<T> values) {
    if (values.empty()) return T();
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace stats
