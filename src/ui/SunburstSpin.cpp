/*
 * Turns the object about z along a cubic ease-out timed from onEnable, then rests at angle 0 and
 * skips all further updates until it is enabled again.
 */
#include "ui/SunburstSpin.h"

#include <algorithm>

#include "platform/core/Time.h"
#include "platform/core/Transform.h"

void SunburstSpin::onEnable() {
    elapsed_ = 0;
    resting_ = false;
    setAngle(0);
}

void SunburstSpin::setAngle(float degrees) {
    engine::Vec3 euler = transform().localEulerAngles();
    euler.z = degrees;
    transform().setLocalEulerAngles(euler);
}

void SunburstSpin::update() {
    if (resting_) return;
    elapsed_ += engine::Time::deltaTime();
    const float t = std::min(1.0f, elapsed_ / seconds);
    const float left = 1 - t;
    // Halfway through, left is 0.5, so 1 - 0.125 = 0.875 of the turn is done: 78.75 of 90 degrees.
    setAngle(turnDegrees * (1 - left * left * left));
    if (t < 1) return;
    resting_ = true;
    setAngle(0);  // the same look as the full turn, drawn unturned
}
