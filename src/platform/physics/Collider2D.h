#pragma once
// Sensor shapes (every shape in this game is a trigger) attached to an object. With no
// Rigidbody2D on the object the shape is static; it follows its transform when moved.
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {

class PhysicsWorld;
class Rigidbody2D;

class Collider2D : public Component {
public:
    bool isTrigger = true;  // shapes are always sensors: contacts report, they never push
    Vec2 offset{0, 0};      // in the object's local space: scaled and rotated with it

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    // Whether a world point lies inside the shape (its exact outline, rotation and scale included).
    virtual bool overlapPoint(Vec2 world) const = 0;
    Rigidbody2D* attachedRigidbody() const;

    // Physics-world bookkeeping (opaque to game code).
    void* fixture = nullptr;
    void* body = nullptr;

protected:
    // Local-space outline with the offset applied; a circle gives its centre and a radius > 0.
    virtual void shapePoints(std::vector<Vec2>& out, float& circleRadius) const = 0;

private:
    friend class Box2DWorld;
    PhysicsWorld* world_ = nullptr;
    std::uint32_t serial_ = 0;  // registration order, so pairs are reported in a stable order
    bool ownsBody_ = false;     // no Rigidbody2D: the shape has a body of its own
    bool shapeBuilt_ = false;
    Vec2 syncedPosition_;
    float syncedRotation_ = 0;
    std::vector<Vec2> builtPoints_;
    float builtRadius_ = 0;
    Vec2 builtScale_;
};

class BoxCollider2D : public Collider2D {
public:
    Vec2 size{1, 1};
    bool overlapPoint(Vec2 world) const override;

protected:
    void shapePoints(std::vector<Vec2>& out, float& circleRadius) const override;
};

class PolygonCollider2D : public Collider2D {
public:
    std::vector<Vec2> points;  // convex, at most 8, local space
    bool overlapPoint(Vec2 world) const override;

protected:
    void shapePoints(std::vector<Vec2>& out, float& circleRadius) const override;
};

class CircleCollider2D : public Collider2D {
public:
    float radius = 0.5f;  // scaled by the larger of the object's x and y scales
    bool overlapPoint(Vec2 world) const override;

protected:
    void shapePoints(std::vector<Vec2>& out, float& circleRadius) const override;
};

}  // namespace engine
