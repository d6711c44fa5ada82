/*
 * Animates a chest from the time elapsed since it was enabled. onEnable resets the clock, the
 * closed picture and the small scale, so each showing starts afresh. update then grows the chest,
 * holds it at full size until openAt, swaps the picture once and plays the bounce.
 */
#include "ui/RewardChestOpening.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/ui/Image.h"

namespace {
constexpr float kStartScale = 0.4f;
constexpr float kBounce = 0.12f;  // overshoot of the lid's opening, of the chest's size
constexpr float kBounceSeconds = 0.25f;
constexpr float kPi = 3.14159265f;
}  // namespace

void RewardChestOpening::onEnable() {
    elapsed_ = 0;
    open_ = false;
    setSprite(closedSprite);
    setScale(kStartScale);
}

void RewardChestOpening::setScale(float factor) { transform().setLocalScale({factor, factor, 1}); }

void RewardChestOpening::setSprite(const std::string& sprite) {
    auto* image = gameObject().getComponent<engine::Image>();
    if (image && !sprite.empty() && image->sprite.name != sprite) image->setSprite(sprite);
}

void RewardChestOpening::update() {
    elapsed_ += engine::Time::deltaTime();
    if (elapsed_ < popSeconds) {
        // Eased out: fast at first, settling on its size.
        const float t = elapsed_ / popSeconds;
        // Halfway through the pop t is 0.5, so the scale is 0.4 + 0.6 * 0.75 = 0.85.
        setScale(kStartScale + (1 - kStartScale) * (1 - (1 - t) * (1 - t)));
        return;
    }
    if (elapsed_ < openAt) {
        setScale(1);
        return;
    }
    if (!open_) {
        open_ = true;
        setSprite(openSprite);
    }
    // Half a sine wave: b = 0.5 gives the peak scale of 1.12, and capping b at 1 brings the chest
    // back to its own size and keeps it there.
    const float b = std::min(1.0f, (elapsed_ - openAt) / kBounceSeconds);
    setScale(1 + kBounce * std::sin(b * kPi));
}
