#pragma once
// Relay latencies in microseconds, kept in log-linear buckets (exact below 128 us, then 128 buckets
// per power of two: under 1% error) so that millions of samples cost a few kilobytes.
#include <array>
#include <cstddef>
#include <cstdint>

namespace kwload {

class LatencyHistogram {
public:
    void record(std::uint64_t micros);
    void merge(const LatencyHistogram& other);

    std::uint64_t count() const { return count_; }
    std::uint64_t max() const { return max_; }
    // The smallest recorded value that `fraction` (0..1] of the samples do not exceed, to the
    // bucket's precision; 0 when there are no samples.
    std::uint64_t percentile(double fraction) const;

private:
    static constexpr std::size_t kLinear = 128;
    static constexpr std::size_t kShifts = 57;  // enough for any 64-bit value

    static std::size_t bucketOf(std::uint64_t micros);
    static std::uint64_t upperBoundOf(std::size_t bucket);

    std::array<std::uint64_t, kLinear*(kShifts + 1)> buckets_{};
    std::uint64_t count_ = 0;
    std::uint64_t max_ = 0;
};

}  // namespace kwload
