#pragma once
// A wall clock that moves only when told to, in a fixed time zone: tests and replays set the
// date the game sees.
#include "platform/core/WallClock.h"

namespace engine {

class ManualWallClock : public WallClock {
public:
    explicit ManualWallClock(DateTime localStart = DateTime::fromCivil(2024, 1, 1, 12), std::int64_t offsetSeconds = 0)
        : offset_(offsetSeconds), utc_(localStart.addSeconds(-static_cast<double>(offsetSeconds))) {}

    DateTime utcNow() override { return utc_; }
    std::int64_t utcOffsetSeconds(DateTime) override { return offset_; }

    void setLocal(DateTime local) { utc_ = local.addSeconds(-static_cast<double>(offset_)); }
    // Negative seconds set the clock back, as a player can.
    void advance(double seconds) { utc_ = utc_.addSeconds(seconds); }
    void setOffset(std::int64_t offsetSeconds) { offset_ = offsetSeconds; }

private:
    std::int64_t offset_;
    DateTime utc_;
};

}  // namespace engine
