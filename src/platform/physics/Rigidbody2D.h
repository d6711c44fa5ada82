#pragma once
// A moving body. Dynamic with gravity scale 0 by default, so sensors touch static shapes.
// Its object's transform follows the body after each fixed step; moving the transform directly
// moves the body at the next step.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {

class PhysicsWorld;

enum class BodyType { Dynamic, Kinematic, Static };

class Rigidbody2D : public Component {
public:
    BodyType bodyType = BodyType::Dynamic;
    float gravityScale = 0.0f;

    Vec2 velocity() const;
    void setVelocity(Vec2 v);
    float angularVelocity() const;  // degrees per second
    void setAngularVelocity(float degreesPerSecond);
    Vec2 position() const;
    // Moves the body (and its object) at once; contacts update at the next fixed step.
    void setPosition(Vec2 p);

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    void* body = nullptr;  // physics-world bookkeeping

private:
    friend class Box2DWorld;
    Vec2 velocity_{0, 0};
    float angularVelocity_ = 0;
    PhysicsWorld* world_ = nullptr;
    // The object's pose as last written by or read into the body; a difference means the
    // game moved the transform.
    Vec2 syncedPosition_;
    float syncedRotation_ = 0;
};

}  // namespace engine
