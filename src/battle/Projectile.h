#pragma once
// The shell of a shot: flies in an arc from its launch point to the cell under attack, then
// lands through the battle manager, which paints the cell and releases the attack.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

class Projectile : public engine::Component {
public:
    engine::Ref<engine::GameObject> target;
    engine::Vec3 targetPos;
    float speed = 10.0f;
    float arcHeight = 1.0f;
    engine::Vec3 startPos;
    engine::Vec3 nextPos;

    void start() override;
    void update() override;

    virtual void Arrived();
    // Turns the shell about the depth axis to face `forward`.
    void LookAt2D(engine::Vec2 forward);

protected:
    // Takes the launch and target positions; without a target the shell has nowhere to go.
    void beginFlight();

private:
    bool landed_ = false;
    void land();
};
