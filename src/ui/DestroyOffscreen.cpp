/*
 * Each frame compares the object's horizontal position and velocity with a limit on either side of
 * x = 0, and destroys it once it is past the limit and still moving outwards.
 */
#include "ui/DestroyOffscreen.h"

#include <cmath>

#include "platform/core/Runtime.h"
#include "ui/ObjectUtil.h"

namespace {
constexpr float kLimitShare = 0.25f;
engine::Vec2 screenSize() { return engine::Runtime::current().screenSize(); }
}  // namespace

void DestroyOffscreen::awake() {
    body2d = getComponent<engine::Rigidbody2D>();
    unitsPerNativePixel_ = pixelsToUnits;
    measure(screenSize());
}

// A window given another shape moves the limit with it, so that nothing is retired in sight.
void DestroyOffscreen::measure(engine::Vec2 screen) {
    // Always computed from the scene's own value, so repeated measuring does not compound. With
    // 240x160 native, 1 pixel per unit and a 480x320 window, scale is 2 and the limit 480 / 2 *
    // 0.25 = 60.
    measuredFor_ = screen;
    scale = nativeResolution.y > 0 ? screen.y / nativeResolution.y : 1.0f;
    pixelsToUnits = scale * unitsPerNativePixel_;
    offscreenX = pixelsToUnits > 0 ? screen.x / pixelsToUnits * kLimitShare : 0.0f;
}

void DestroyOffscreen::update() {
    if (const engine::Vec2 screen = screenSize(); !(screen == measuredFor_)) measure(screen);
    const float x = transform().position().x;
    const float v = body2d ? body2d->velocity().x : 0.0f;
    if (std::fabs(x) <= offscreenX)
        offscreen = false;
    else if ((v < 0 && x < -offscreenX) || (v > 0 && x > offscreenX))
        offscreen = true;
    if (offscreen) OnOutOfBounds();
}

void DestroyOffscreen::OnOutOfBounds() {
    offscreen = false;
    ObjectUtil::Destroy(gameObject());
    DestroyCallback.invoke();  // does nothing without listeners
}
