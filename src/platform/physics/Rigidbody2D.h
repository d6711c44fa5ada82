#pragma once
// A moving body. Dynamic with gravity scale 0 by default, so sensors touch static shapes.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {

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
    Vec2 velocity_{0, 0};
    float angularVelocity_ = 0;
};

}  // namespace engine
