/*
 * Gives the object a random picture from its list on each restart; without a renderer or sprites
 * the picture stays as it is.
 */
#include "ui/Obstacle.h"

#include "platform/core/Random.h"
#include "platform/render/SpriteRenderer.h"

void Obstacle::Restart() {
    auto* renderer = getComponent<engine::SpriteRenderer>();
    if (!renderer || sprites.empty()) return;
    renderer->sprite = sprites[static_cast<std::size_t>(engine::Random::range(0, static_cast<int>(sprites.size())))];
}
