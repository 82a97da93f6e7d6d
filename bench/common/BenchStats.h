// Small statistics for benchmarks that collect one figure per trial.
#pragma once

#include <algorithm>
#include <vector>

namespace qv7bench {

// Sorting needs a reordered copy, which passing by value supplies, so the caller's trial order
// stays intact. {4, 1, 3, 2} gives (2 + 3) / 2 = 2.5.
inline double Median(std::vector<double> values) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Zero stands for no trials here too.
inline double Min(const std::vector<double>& values) {
    return values.empty() ? 0 : *std::min_element(values.begin(), values.end());
}

inline double Max(const std::vector<double>& values) {
    return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

}  // namespace qv7bench
