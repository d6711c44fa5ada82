/*
 * Reads the system clock and the local time zone through the C and C++ libraries.
 */
#include "platform/core/SystemWallClock.h"

#include <chrono>
#include <ctime>

namespace engine {

DateTime SystemWallClock::utcNow() {
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    // Counts in units of 100 ns: 1.5 s after the epoch is 15,000,000 ticks.
    const auto ticks =
        std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>>(since);
    return DateTime(DateTime::kUnixEpochTicks + ticks.count());
}

std::int64_t SystemWallClock::utcOffsetSeconds(DateTime utc) {
    const std::time_t moment = static_cast<std::time_t>(utc.unixSeconds());
    std::tm local{};
    // If the conversion fails, local time equals UTC.
    if (!localtime_r(&moment, &local)) return 0;
    return local.tm_gmtoff;
}

}  // namespace engine
