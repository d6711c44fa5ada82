/*
 * Calls apply when the screen size or the mode differs from the recorded one; the initial size of
 * -1 forces the first call.
 */
#include "platform/ui/LayoutOnResize.h"

#include "platform/core/Runtime.h"

namespace engine {

void LayoutOnResize::start() { update(); }

void LayoutOnResize::update() {
    const Vec2 screen = Runtime::current().screenSize();
    const int now = mode ? mode() : 0;
    if (screen.x == laidOutFor_.x && screen.y == laidOutFor_.y && now == laidOutMode_) return;
    laidOutFor_ = screen;
    laidOutMode_ = now;
    if (apply) apply();
}

}  // namespace engine
