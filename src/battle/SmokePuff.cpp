/*
 * Moves a sprite upward and fades it with its age, looping or destroying its object after one
 * period.
 */
#include "battle/SmokePuff.h"

#include <cmath>

#include "platform/core/Time.h"
#include "platform/render/SpriteRenderer.h"

void SmokePuff::start() {
    origin_ = transform().localPosition();
    if (auto* renderer = getComponent<engine::SpriteRenderer>()) baseColor_ = renderer->color;
}

void SmokePuff::update() {
    age_ += engine::Time::deltaTime();
    if (!lasting && age_ >= period) {
        engine::destroy(gameObject());
        return;
    }
    // At age 2 with a period of 1.5, t is 1/3: a rise of 0.6 gives 0.2.
    const float t = period > 0.0f ? std::fmod(age_, period) / period : 0.0f;
    transform().setLocalPosition({origin_.x, origin_.y + rise * t, origin_.z});
    if (auto* renderer = getComponent<engine::SpriteRenderer>())
        renderer->color = baseColor_.withAlpha(static_cast<float>(baseColor_.a) / 255.0f * (1.0f - t));
}
