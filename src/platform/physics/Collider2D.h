#pragma once
// Sensor shapes (every shape in this game is a trigger) attached to an object. With no
// Rigidbody2D on the object the shape is static; it follows its transform when moved.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {

class Rigidbody2D;

class Collider2D : public Component {
public:
    bool isTrigger = true;
    Vec2 offset{0, 0};

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    // Whether a world point lies inside the shape.
    virtual bool overlapPoint(Vec2 world) const = 0;
    Rigidbody2D* attachedRigidbody() const;

    // Physics-world bookkeeping (opaque to game code).
    void* fixture = nullptr;
    void* body = nullptr;

protected:
    friend class Box2DWorld;
    // Local-space outline (polygon) or circle, used to build the shape.
    virtual void shapePoints(std::vector<Vec2>& out, float& circleRadius) const = 0;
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
    std::vector<Vec2> points;  // convex, counter-clockwise, local space
    bool overlapPoint(Vec2 world) const override;

protected:
    void shapePoints(std::vector<Vec2>& out, float& circleRadius) const override;
};

class CircleCollider2D : public Collider2D {
public:
    float radius = 0.5f;
    bool overlapPoint(Vec2 world) const override;

protected:
    void shapePoints(std::vector<Vec2>& out, float& circleRadius) const override;
};

}  // namespace engine
