#pragma once
// Retires its object once it has left the screen in its direction of travel. The horizontal
// limit scales with the window's shape: nativeResolution is the screen the scene was drawn for,
// pixelsToUnits its pixels per world unit. An object standing still beyond the limit stays.
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/physics/Rigidbody2D.h"

class DestroyOffscreen : public engine::Component {
public:
    engine::Event<> DestroyCallback;
    bool offscreen = false;
    float offscreenX = 0;
    engine::Ref<engine::Rigidbody2D> body2d;
    engine::Vec2 nativeResolution{240, 160};
    float pixelsToUnits = 1;
    float scale = 1;

    void awake() override;
    void update() override;
    // Retires the object through ObjectUtil, then tells the listeners.
    void OnOutOfBounds();

private:
    void measure(engine::Vec2 screen);

    float unitsPerNativePixel_ = 1;  // pixelsToUnits as the scene set it
    engine::Vec2 measuredFor_{-1, -1};
};
