#pragma once
// The steps of the end-of-match counters: a count leaps while it is far from its end, so a large
// amount ends quickly, and ticks by one over its last few units.
#include <span>

namespace countsteps {

// The value to show from `shown` on the way to `end` (dir +1 counting up, -1 down): each leap,
// largest first, is taken once when it still stops short of the end.
inline long long leap(long long shown, long long end, int dir, std::span<const int> leaps) {
    for (const int step : leaps) {
        const long long move = static_cast<long long>(dir) * step;
        if (dir * (end - (shown + move)) > 0) shown += move;
    }
    return shown;
}

// Whether a count in direction `dir` has not yet passed its end.
inline bool within(long long shown, long long end, int dir) { return dir * (end - shown) >= 0; }

}  // namespace countsteps
