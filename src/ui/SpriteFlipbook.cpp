/*
 * Derives the frame to show from the time since the object was enabled, so a slow update skips
 * frames instead of delaying the animation. Reaching the end of the list hides the renderer and
 * stops further work.
 */
#include "ui/SpriteFlipbook.h"

#include "platform/core/Time.h"
#include "platform/render/SpriteRenderer.h"

void SpriteFlipbook::onEnable() {
    elapsed_ = 0;
    show(0);
}

void SpriteFlipbook::update() {
    if (shown_ >= frames.size()) return;
    elapsed_ += engine::Time::deltaTime();
    // With 0.1 seconds per frame, 0.25 seconds gives frame 2. A frame time of zero or less counts
    // as finished, which avoids the division and hides the sprite.
    const auto due = frameTime > 0 ? static_cast<std::size_t>(elapsed_ / frameTime) : frames.size();
    if (due != shown_) show(due);
}

void SpriteFlipbook::show(std::size_t frame) {
    shown_ = frame;
    auto* renderer = getComponent<engine::SpriteRenderer>();
    if (!renderer) return;
    const bool visible = frame < frames.size();
    if (visible) renderer->sprite = frames[frame];
    if (renderer->enabled() != visible) renderer->setEnabled(visible);
}
