#pragma once
// Draws a sprite at its object's world position. Drawn back to front: sortingOrder first,
// then depth (larger z is further away), then creation. Registered with its engine's render
// system while enabled (a subclass overriding onEnable/onDisable calls these).
#include "platform/core/Component.h"
#include "platform/render/CreationStamp.h"
#include "platform/render/Sprite.h"

namespace engine {

class RenderSystem;

class SpriteRenderer : public Component {
public:
    Sprite sprite;
    Color color = Color::white();
    bool flipX = false;
    bool flipY = false;
    int sortingOrder = 0;
    // Size override in world units; zero uses the sprite's own size (times the object's scale).
    Vec2 drawSize{0, 0};

    void setSprite(const std::string& name);
    Vec2 worldSize() const;
    // The drawn rectangle in world space (for hit tests and tests).
    Rect worldBounds() const;

    // A negative scale mirrors like a flip, so both combine into the flip that is drawn.
    bool drawnFlipX() const;
    bool drawnFlipY() const;
    // The pivot after flips: a mirrored sprite mirrors about its object's position.
    Vec2 drawnPivot() const;

    void onEnable() override;
    void onDisable() override;
    std::uint64_t creationStamp() const { return stamp_.value(); }

private:
    CreationStamp stamp_;
    RenderSystem* system_ = nullptr;  // the render system it registered with
};

}  // namespace engine
