#pragma once
// Where a collider's shape lies: its object's world position, z rotation and scale. Box2D and
// the point queries both read shapes through it, so they agree on the outline.
#include "platform/core/Math.h"

namespace engine {

class Transform;

struct ShapePose {
    Vec2 position;
    float degrees = 0;
    Vec2 scale{1, 1};

    static ShapePose of(const Transform& t);

    Vec2 scaled(Vec2 local) const { return {local.x * scale.x, local.y * scale.y}; }
    Vec2 toWorld(Vec2 local) const;
    // The local point under a world point; false when the shape is flattened on an axis.
    bool toLocal(Vec2 world, Vec2& local) const;
    float circleScale() const { return std::max(std::fabs(scale.x), std::fabs(scale.y)); }
};

}  // namespace engine
