#pragma once
// Durations in milliseconds, summarised by nearest-rank percentiles (p50, p99) and the maximum.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace bench {

class Samples {
public:
    void add(double ms) { values_.push_back(ms); }
    void add(const Samples& other) { values_.insert(values_.end(), other.values_.begin(), other.values_.end()); }
    std::size_t size() const { return values_.size(); }

    // The smallest value at or above the share q (0..1] of the samples; 0 when there is none.
    double percentile(double q) const {
        if (values_.empty()) return 0;
        std::vector<double> sorted = values_;
        const auto rank = static_cast<std::size_t>(std::ceil(q * static_cast<double>(sorted.size())));
        const std::size_t index = std::clamp<std::size_t>(rank, 1, sorted.size()) - 1;
        std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(index), sorted.end());
        return sorted[index];
    }
    double max() const { return values_.empty() ? 0 : *std::max_element(values_.begin(), values_.end()); }

private:
    std::vector<double> values_;
};

}  // namespace bench
