/*
 * Sorts latencies into buckets by their leading bits and reads percentiles back by walking the
 * counts upwards. bucketOf() and upperBoundOf() must agree on the layout, since record() files by
 * the one and percentile() answers by the other.
 */
#include "LatencyHistogram.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace kwload {

std::size_t LatencyHistogram::bucketOf(std::uint64_t micros) {
    if (micros < kLinear) return static_cast<std::size_t>(micros);
    // Keep the top eight bits: the shift picks the row, the seven bits below the leading one the column.
    const auto shift = static_cast<std::size_t>(std::bit_width(micros) - 8);
    // 300 has 9 bits, so the shift is 1, the column 150 - 128 = 22 and the bucket 278, which holds
    // 300 and 301.
    const auto column = static_cast<std::size_t>((micros >> shift) - kLinear);
    return kLinear + shift * kLinear + column;
}

std::uint64_t LatencyHistogram::upperBoundOf(std::size_t bucket) {
    if (bucket < kLinear) return bucket;
    const std::size_t shift = (bucket - kLinear) / kLinear;
    const std::uint64_t top = (bucket - kLinear) % kLinear + kLinear;
    return ((top + 1) << shift) - 1;
}

void LatencyHistogram::record(std::uint64_t micros) {
    ++buckets_[bucketOf(micros)];
    ++count_;
    max_ = std::max(max_, micros);
}

void LatencyHistogram::merge(const LatencyHistogram& other) {
    for (std::size_t i = 0; i < buckets_.size(); ++i) buckets_[i] += other.buckets_[i];
    count_ += other.count_;
    max_ = std::max(max_, other.max_);
}

std::uint64_t LatencyHistogram::percentile(double fraction) const {
    if (count_ == 0) return 0;
    // At least one sample is wanted, or an empty bucket 0 would match at once.
    const auto wanted =
        std::max<std::uint64_t>(1, static_cast<std::uint64_t>(std::ceil(fraction * static_cast<double>(count_))));
    std::uint64_t seen = 0;
    for (std::size_t i = 0; i < buckets_.size(); ++i) {
        seen += buckets_[i];
        // The bucket's bound may lie above every sample: a lone 300 gives 300 here, not 301.
        if (seen >= wanted) return std::min(upperBoundOf(i), max_);
    }
    return max_;
}

}  // namespace kwload
