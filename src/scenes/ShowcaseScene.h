#pragma once
// A scene that puts every part of the engine on screen: a camera, isometric cells, a unit, a
// spinning shell on a moving body, and a canvas with a title and a button that plays a sound.
// Screenshot checks read its layout from here.
#include "platform/core/Math.h"

namespace engine {
class Scene;
class GameObject;
}  // namespace engine

class ShowcaseScene {
public:
    static constexpr engine::Color kBackground{38, 70, 96, 255};
    static constexpr engine::Color kButtonColor{200, 72, 48, 255};
    // The button in canvas reference pixels (1920 x 1080), placed from the bottom centre.
    static constexpr engine::Vec2 kReferenceResolution{1920, 1080};
    static constexpr engine::Vec2 kButtonPosition{0, 150};
    static constexpr engine::Vec2 kButtonSize{420, 130};
    static constexpr engine::Vec3 kUnitPosition{0, 0, 0};
    static constexpr float kCameraSize = 5;

    static void build(engine::Scene& scene);

private:
    static void addCamera();
    static void addBoard();
    static engine::GameObject& addShell();
    static void addCanvas(engine::GameObject& shell);
};
