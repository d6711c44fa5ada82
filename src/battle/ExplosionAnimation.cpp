/*
 * Shows the sprite frames in turn, each for duration / kFrames seconds (0.125 by default), and
 * destroys the whole object after the last one.
 */
#include "battle/ExplosionAnimation.h"

#include "platform/render/SpriteRenderer.h"

void ExplosionAnimation::start() { startCoroutine(play()); }

engine::Task ExplosionAnimation::play() {
    for (int frame = 1; frame <= kFrames; ++frame) {
        if (auto* renderer = getComponent<engine::SpriteRenderer>())
            renderer->setSprite(spriteStem + "_" + std::to_string(frame));
        co_await engine::wait(duration / kFrames);
    }
    engine::destroy(gameObject());
}
