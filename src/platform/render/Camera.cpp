/*
 * Converts between output pixels and world units, and keeps the camera registered with the render
 * system while it is enabled. Both conversions scale by unitsPerPixel about the screen's centre,
 * where the camera's own position lands, and turn y over because it grows downwards on screen.
 */
#include "platform/render/Camera.h"

#include "platform/core/Runtime.h"
#include "platform/render/RenderSystem.h"

namespace engine {

void Camera::onEnable() {
    system_ = Runtime::current().service<RenderSystem>();
    system_->addCamera(*this);
}

void Camera::onDisable() {
    if (system_) system_->removeCamera(*this);
    system_ = nullptr;
}

Camera* Camera::main() {
    const RenderSystem* render = Runtime::exists() ? Runtime::current().service<RenderSystem>() : nullptr;
    return render ? render->mainCamera() : nullptr;
}

Vec2 Camera::screenSize() const { return Runtime::current().screenSize(); }

float Camera::unitsPerPixel() const {
    const Vec2 s = screenSize();
    // With orthographicSize 5 and a screen 1000 pixels high, a pixel covers 10 / 1000 = 0.01
    // units. A screen without height gives 1 instead of a division by zero.
    return s.y > 0 ? 2.0f * orthographicSize / s.y : 1.0f;
}

Vec3 Camera::screenToWorldPoint(Vec2 screen, float distance) const {
    const Vec2 s = screenSize();
    const float upp = unitsPerPixel();
    const Vec3 p = transform().position();
    return {p.x + (screen.x - s.x * 0.5f) * upp, p.y - (screen.y - s.y * 0.5f) * upp, p.z + distance};
}

Vec2 Camera::worldToScreenPoint(Vec3 world) const {
    const Vec2 s = screenSize();
    const float upp = unitsPerPixel();
    const Vec3 p = transform().position();
    return {(world.x - p.x) / upp + s.x * 0.5f, s.y * 0.5f - (world.y - p.y) / upp};
}

}  // namespace engine
