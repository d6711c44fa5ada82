#pragma once
// One stored form of a currency: multiplier x value + addend, kept in a 32-bit int. Values are
// held in [0, cap()], where cap() is the largest value whose form still fits, so that a large
// credit saturates instead of wrapping and the two forms of a currency never disagree by
// overflow. The arithmetic runs in 64 bits.
#include <cstdint>
#include <limits>

class StoredNumber {
public:
    constexpr StoredNumber(int multiplier, int addend) : multiplier_(multiplier), addend_(addend) {}

    // The largest value this form can hold.
    constexpr int cap() const {
        return static_cast<int>((std::int64_t{std::numeric_limits<int>::max()} - addend_) / multiplier_);
    }
    // The stored number of a value, which is first brought into [0, cap()].
    constexpr int encode(std::int64_t value) const {
        const std::int64_t held = value < 0 ? 0 : (value > cap() ? cap() : value);
        return static_cast<int>(std::int64_t{multiplier_} * held + addend_);
    }
    // The value of a stored number, truncated toward zero; negative for a number below the addend.
    constexpr std::int64_t decode(int stored) const { return (std::int64_t{stored} - addend_) / multiplier_; }

private:
    int multiplier_;
    int addend_;
};
