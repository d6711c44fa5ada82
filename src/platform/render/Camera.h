#pragma once
// An orthographic camera looking down +z. orthographicSize is half the visible height.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/CreationStamp.h"

namespace engine {

class RenderSystem;

class Camera : public Component {
public:
    float orthographicSize = 5.0f;
    Color backgroundColor{96, 140, 180, 255};

    // An enabled camera is one of its engine's cameras.
    void onEnable() override;
    void onDisable() override;

    // The first enabled camera tagged "MainCamera" (or the first one) of the running engine.
    static Camera* main();
    std::uint64_t creationStamp() const { return stamp_.value(); }

    // Screen pixels (origin top-left) to world, at `distance` in front of the camera.
    Vec3 screenToWorldPoint(Vec2 screen, float distance = 0.0f) const;
    Vec2 worldToScreenPoint(Vec3 world) const;
    // World units per output pixel.
    float unitsPerPixel() const;

private:
    Vec2 screenSize() const;

    CreationStamp stamp_;
    RenderSystem* system_ = nullptr;  // the render system it registered with
};

}  // namespace engine
