/*
 * Throws its object to a new random offset each frame, then restores it; running_ counts the
 * shakes in progress.
 */
#include "battle/CameraShake.h"

#include "platform/core/Random.h"
#include "platform/core/Time.h"

namespace {
constexpr float kShakeDepth = -10.0f;
}

engine::Task CameraShake::Shake(float duration, float magnitude) {
    if (running_++ == 0) rest_ = transform().position();
    const engine::Vec3 p = rest_;
    float elapsed = 0.0f;
    while (elapsed < duration) {
        const float m1 = engine::Random::range(-1.0f, 1.0f);
        const float m2 = engine::Random::range(-1.0f, 1.0f);
        // Offsets start from the rest position, so they never add up.
        transform().setPosition({p.x + m1 * magnitude, p.y + m2 * magnitude, kShakeDepth});
        elapsed += engine::Time::deltaTime();
        co_await engine::nextFrame();
    }
    if (--running_ == 0) transform().setPosition(p);
}

// Hiding the camera ends its sequences; it must not stay where a shake left it.
void CameraShake::onDisable() {
    if (running_ == 0) return;
    // Ended sequences do not reach their own decrement, so the count is reset here.
    running_ = 0;
    transform().setPosition(rest_);
}
