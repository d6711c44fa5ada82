#include "ui/SunburstSpin.h"

#include <cmath>

#include "platform/core/Time.h"
#include "platform/core/Transform.h"

void SunburstSpin::update() {
    engine::Vec3 euler = transform().localEulerAngles();
    // Kept within a turn, so that a long stay on the panel loses no precision.
    euler.z = std::fmod(euler.z + degreesPerSecond * engine::Time::deltaTime(), 360.0f);
    transform().setLocalEulerAngles(euler);
}
