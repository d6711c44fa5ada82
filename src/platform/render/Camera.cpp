#include "platform/render/Camera.h"

#include "platform/core/Runtime.h"

#include <vector>

namespace engine {

namespace {
std::vector<Camera*>& cameras() {
    static std::vector<Camera*> list;
    return list;
}
}  // namespace

void Camera::awake() { cameras().push_back(this); }
void Camera::onDestroy() { std::erase(cameras(), this); }

Camera* Camera::main() {
    Camera* any = nullptr;
    for (Camera* cam : cameras()) {
        if (!cam->isActiveAndEnabled()) continue;
        if (cam->gameObject().tag() == "MainCamera") return cam;
        if (!any) any = cam;
    }
    return any;
}

Vec2 Camera::screenSize() const { return Runtime::current().screenSize(); }

float Camera::unitsPerPixel() const {
    const Vec2 s = screenSize();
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
