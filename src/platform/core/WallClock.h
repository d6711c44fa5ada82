#pragma once
// The device's calendar clock, which the player may set to any date. Frame time never reads it;
// what counts real days and hours (timed rewards, scheduled notifications) does.
#include <cstdint>

#include "platform/core/DateTime.h"

namespace engine {

class WallClock {
public:
    virtual ~WallClock() = default;
    virtual DateTime utcNow() = 0;
    // Seconds the local time is ahead of universal time at the universal moment `utc`.
    virtual std::int64_t utcOffsetSeconds(DateTime utc) = 0;

    DateTime localNow() { return toLocal(utcNow()); }
    DateTime toLocal(DateTime utc) { return utc.addSeconds(static_cast<double>(utcOffsetSeconds(utc))); }
    // A local time that a change of offset skips or repeats takes the offset in force just before.
    DateTime toUtc(DateTime local) {
        const DateTime guess = local.addSeconds(-static_cast<double>(utcOffsetSeconds(local)));
        return local.addSeconds(-static_cast<double>(utcOffsetSeconds(guess)));
    }
};

}  // namespace engine
