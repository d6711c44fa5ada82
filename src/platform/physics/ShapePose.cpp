/*
 * Maps points between an object's local space and the world.
 */
#include "platform/physics/ShapePose.h"

#include "platform/core/Transform.h"

namespace engine {

ShapePose ShapePose::of(const Transform& t) {
    const Vec3 scale = t.lossyScale();
    return {t.position().xy(), t.worldRotationZ(), {scale.x, scale.y}};
}

// Local (1, 0) at scale 2, turned 180 degrees at (5, 0), lands on (3, 0).
Vec2 ShapePose::toWorld(Vec2 local) const { return rotate(scaled(local), degrees) + position; }

bool ShapePose::toLocal(Vec2 world, Vec2& local) const {
    if (scale.x == 0.0f || scale.y == 0.0f) return false;
    // Undoes toWorld's steps in reverse order.
    const Vec2 unrotated = rotate(world - position, -degrees);
    local = {unrotated.x / scale.x, unrotated.y / scale.y};
    return true;
}

}  // namespace engine
