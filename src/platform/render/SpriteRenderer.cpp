/*
 * Registers an enabled sprite with the render system and works out the size, flips and pivot it is
 * drawn with. The scale is split in two: its magnitude goes into the size, its sign into the
 * flips.
 */
#include "platform/render/SpriteRenderer.h"

#include <cmath>

#include "platform/core/Runtime.h"
#include "platform/render/RenderSystem.h"

namespace engine {

void SpriteRenderer::onEnable() {
    system_ = Runtime::current().service<RenderSystem>();
    system_->addSprite(*this);
}

void SpriteRenderer::onDisable() {
    if (system_) system_->removeSprite(*this);
    system_ = nullptr;
}

void SpriteRenderer::setSprite(const std::string& name) { sprite = SpriteLibrary::get(name); }

Vec2 SpriteRenderer::worldSize() const {
    // One non-zero component is enough to replace both and to ignore the scale: (3, 0) has no
    // height, and render skips it.
    if (drawSize.x != 0 || drawSize.y != 0) return drawSize;
    const Vec3 scale = transform().lossyScale();
    return {sprite.size.x * std::abs(scale.x), sprite.size.y * std::abs(scale.y)};
}

bool SpriteRenderer::drawnFlipX() const { return flipX != (transform().lossyScale().x < 0); }
bool SpriteRenderer::drawnFlipY() const { return flipY != (transform().lossyScale().y < 0); }

Vec2 SpriteRenderer::drawnPivot() const {
    // A flip mirrors the pivot too, 0.2 becoming 0.8, so the same point of the picture stays on
    // the object's position.
    return {drawnFlipX() ? 1 - sprite.pivot.x : sprite.pivot.x, drawnFlipY() ? 1 - sprite.pivot.y : sprite.pivot.y};
}

Rect SpriteRenderer::worldBounds() const {
    const Vec2 size = worldSize();
    const Vec2 pivot = drawnPivot();
    // The rotation is left out, so these bounds fit an unturned sprite.
    const Vec3 p = transform().position();
    return {p.x - pivot.x * size.x, p.y - pivot.y * size.y, size.x, size.y};
}

}  // namespace engine
