#pragma once
// The machine's clock and time zone.
#include "platform/core/WallClock.h"

namespace engine {

class SystemWallClock : public WallClock {
public:
    DateTime utcNow() override;
    std::int64_t utcOffsetSeconds(DateTime utc) override;
};

}  // namespace engine
