/*
 * Finds the clocks through the current runtime: game time is its state, while calendar time falls
 * back to one shared machine clock.
 */
#include "platform/core/Time.h"

#include "platform/core/Runtime.h"
#include "platform/core/SystemWallClock.h"

namespace engine {

Time::State& Time::state() { return Runtime::current().time(); }

WallClock& Time::wallClock() {
    if (Runtime::exists())
        if (WallClock* given = Runtime::current().service<WallClock>()) return *given;
    static SystemWallClock machine;
    return machine;
}

DateTime Time::now() { return wallClock().localNow(); }

}  // namespace engine
