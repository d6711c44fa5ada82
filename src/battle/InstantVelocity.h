#pragma once
// A straight mover (the planes and drones of the cards): keeps its body at a fixed velocity and
// hides `GO` once it has left the play area.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/Rigidbody2D.h"

class InstantVelocity : public engine::Component {
public:
    engine::Ref<engine::GameObject> GO;  // the mover itself when not set
    engine::Vec2 velocity{0, 0};
    engine::Ref<engine::Rigidbody2D> body2d;

    void awake() override;
    void fixedUpdate() override;

    static constexpr float kLeftEdge = -40.0f;
    static constexpr float kRightEdge = 50.0f;
};
