#pragma once
// The packed form of a date-time kept in preferences and cloud records: a signed 64-bit decimal
// whose low 62 bits count ticks since 0001-01-01 and whose top two bits say their kind. A local
// time is stored as its universal ticks with the top bit set (so the number is negative) and is
// turned back into local time on reading; universal (01) and kind-less (00) values read as they
// stand.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/DateTime.h"
#include "platform/core/WallClock.h"

namespace engine {

class PackedDateTime {
public:
    static std::int64_t packLocal(DateTime local, WallClock& clock);
    static std::string packLocalText(DateTime local, WallClock& clock) {
        return std::to_string(packLocal(local, clock));
    }
    // The local time a packed value names; nullopt for anything but a decimal 64-bit number
    // whose ticks fall within the representable years.
    static std::optional<DateTime> unpackLocal(std::int64_t packed, WallClock& clock);
    static std::optional<DateTime> unpackLocalText(std::string_view text, WallClock& clock);

private:
    static constexpr std::uint64_t kTicksMask = 0x3FFF'FFFF'FFFF'FFFFULL;
    static constexpr std::uint64_t kLocalKind = 0x8000'0000'0000'0000ULL;
    static constexpr std::uint64_t kUtcKind = 0x4000'0000'0000'0000ULL;
};

}  // namespace engine
