#pragma once
// An orthographic camera looking down +z. orthographicSize is half the visible height.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {

class Camera : public Component {
public:
    float orthographicSize = 5.0f;
    Color backgroundColor{96, 140, 180, 255};

    void awake() override;
    void onDestroy() override;

    // The first camera tagged "MainCamera" (or the first camera) of the loaded scenes.
    static Camera* main();

    // Screen pixels (origin top-left) to world, at `distance` in front of the camera.
    Vec3 screenToWorldPoint(Vec2 screen, float distance = 0.0f) const;
    Vec2 worldToScreenPoint(Vec3 world) const;
    // World units per output pixel.
    float unitsPerPixel() const;

private:
    Vec2 screenSize() const;
};

}  // namespace engine
