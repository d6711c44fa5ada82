/*
 * Converts points, rotation and scale between an object's local space and the world by walking up
 * the chain of parents. Each level applies scale, mirror, z rotation and offset in that order, and
 * the inverse undoes them in reverse, starting at the root. Nothing is cached, so a changed
 * ancestor shows in the next query.
 */
#include "platform/core/Transform.h"

#include "platform/core/GameObject.h"

namespace engine {

namespace {
Vec3 rotateZ(Vec3 v, float degrees) { return {rotate(v.xy(), degrees), v.z}; }
}  // namespace

// A half turn about the vertical axis mirrors x (and depth): how a sprite shows its other side.
float Transform::mirror() const {
    if (euler_.y == 0.0f) return 1.0f;
    // Only a half turn mirrors, in either direction and after full turns: 540 leaves 180 and gives
    // -1, while 90 gives 1.
    return std::fabs(std::fmod(std::fabs(euler_.y), 360.0f) - 180.0f) < 0.01f ? -1.0f : 1.0f;
}

Vec3 Transform::transformPoint(Vec3 local) const {
    Vec3 scaled = local * scale_;
    const float m = mirror();
    scaled.x *= m;
    scaled.z *= m;
    const Vec3 inParent = rotateZ(scaled, euler_.z) + localPosition_;
    const GameObject* parent = owner_.parent();
    return parent ? parent->transform().transformPoint(inParent) : inParent;
}

Vec3 Transform::inverseTransformPoint(Vec3 world) const {
    const GameObject* parent = owner_.parent();
    const Vec3 inParent = parent ? parent->transform().inverseTransformPoint(world) : world;
    const Vec3 rotated = rotateZ(inParent - localPosition_, -euler_.z);
    // An axis scaled to zero has no inverse, so its coordinate comes back as 0 instead of infinity
    // or NaN.
    auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
    const float m = mirror();
    return {safeDiv(rotated.x, scale_.x * m), safeDiv(rotated.y, scale_.y), safeDiv(rotated.z, scale_.z * m)};
}

Vec3 Transform::position() const {
    const GameObject* parent = owner_.parent();
    return parent ? parent->transform().transformPoint(localPosition_) : localPosition_;
}

void Transform::setPosition(Vec3 world) {
    const GameObject* parent = owner_.parent();
    localPosition_ = parent ? parent->transform().inverseTransformPoint(world) : world;
}

float Transform::worldRotationZ() const {
    const GameObject* parent = owner_.parent();
    // The sum is not wrapped: 350 under a parent at 20 gives 370.
    return euler_.z + (parent ? parent->transform().worldRotationZ() : 0.0f);
}

Vec3 Transform::lossyScale() const {
    const Vec3 own{scale_.x * mirror(), scale_.y, scale_.z};
    const GameObject* parent = owner_.parent();
    return parent ? parent->transform().lossyScale() * own : own;
}

}  // namespace engine
