/*
 * Moves a value toward a target with a damped spring; the vector form runs the scalar one on each
 * axis separately.
 */
#include "platform/core/Math.h"

namespace engine {

float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // The floor keeps omega finite when smoothTime is zero or negative.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    // Approximates exp(-x): smoothTime 1 and dt 0.5 give x = 1 and a decay of about 0.368.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float result = target + (change + temp) * decay;
    // Never overshoot the target.
    if ((target - current > 0.0f) == (result > target)) {
        result = target;
        // With result already set to target this gives 0, so the next step starts from rest.
        velocity = dt > 0 ? (result - target) / dt : 0.0f;
    }
    return result;
}

Vec3 smoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float dt) {
    return {smoothDamp(current.x, target.x, velocity.x, smoothTime, dt),
            smoothDamp(current.y, target.y, velocity.y, smoothTime, dt),
            smoothDamp(current.z, target.z, velocity.z, smoothTime, dt)};
}

}  // namespace engine
