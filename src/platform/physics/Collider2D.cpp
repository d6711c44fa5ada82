/*
 * Answers point queries for box, polygon and circle colliders and supplies their outlines to the
 * physics world. A collider joins its scene's world when enabled and leaves it when disabled or
 * destroyed. Point queries use the object's current transform rather than the physics body, so
 * they see a move before the next step. Outlines are handed over in local space, unscaled; the
 * world applies the scale when it builds the fixture.
 */
#include "platform/physics/Collider2D.h"

#include "platform/core/Scene.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/ShapePose.h"

namespace engine {

namespace {
// Inside or on the edge of a convex polygon of either winding.
bool insideConvex(const std::vector<Vec2>& points, Vec2 offset, Vec2 p) {
    bool left = false, right = false;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Vec2 a = points[i] + offset;
        const Vec2 b = points[(i + 1) % points.size()] + offset;
        // Positive when p is left of the edge from a to b, negative when right, zero on its line:
        // a (0,0), b (2,0), p (1,1) gives 2.
        const float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        left = left || cross > 0;
        right = right || cross < 0;
        // A point inside a convex outline is on the same side of all edges, so seeing both sides
        // proves it is outside.
        if (left && right) return false;
    }
    return left || right;  // a flat outline holds no point
}
}  // namespace

void Collider2D::onEnable() { PhysicsWorld::of(gameObject().scene()).add(*this); }

void Collider2D::onDisable() {
    if (world_) world_->remove(*this);
}

void Collider2D::onDestroy() {
    // Does nothing after onDisable, since remove clears world_.
    if (world_) world_->remove(*this);
}

Rigidbody2D* Collider2D::attachedRigidbody() const { return getComponent<Rigidbody2D>(); }

bool BoxCollider2D::overlapPoint(Vec2 world) const {
    Vec2 local;
    if (!ShapePose::of(transform()).toLocal(world, local)) return false;
    const Vec2 d = local - offset;
    return std::fabs(d.x) <= size.x * 0.5f && std::fabs(d.y) <= size.y * 0.5f;
}

void BoxCollider2D::shapePoints(std::vector<Vec2>& out, float& circleRadius) const {
    const float hx = size.x * 0.5f, hy = size.y * 0.5f;
    out.insert(out.end(),
               {offset + Vec2(-hx, -hy), offset + Vec2(hx, -hy), offset + Vec2(hx, hy), offset + Vec2(-hx, hy)});
    // Zero tells the world to build a polygon from the points instead of a circle.
    circleRadius = 0;
}

bool PolygonCollider2D::overlapPoint(Vec2 world) const {
    Vec2 local;
    return ShapePose::of(transform()).toLocal(world, local) && insideConvex(points, offset, local);
}

void PolygonCollider2D::shapePoints(std::vector<Vec2>& out, float& circleRadius) const {
    for (Vec2 p : points) out.push_back(p + offset);
    circleRadius = 0;
}

bool CircleCollider2D::overlapPoint(Vec2 world) const {
    const ShapePose pose = ShapePose::of(transform());
    // Compared in world space with a single scale factor, so the circle stays round under unequal
    // x and y scales.
    return distance(world, pose.toWorld(offset)) <= radius * pose.circleScale();
}

void CircleCollider2D::shapePoints(std::vector<Vec2>& out, float& circleRadius) const {
    out.push_back(offset);
    circleRadius = radius;
}

}  // namespace engine
