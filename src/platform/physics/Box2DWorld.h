#pragma once
// The scene's physics on Box2D. Every shape is a sensor. Objects with a Rigidbody2D get a body
// of its type; a collider without one gets a static body of its own that follows the transform
// and turns dynamic the first time it moves, because Box2D pairs a sensor only with a dynamic
// body (static and kinematic ones never touch each other). Box2D finds and updates the contacts;
// the world moves the bodies itself. A body that did not move sleeps, and whatever moves it
// wakes it: a body moved by SetTransform while asleep would keep stale contacts.
#include <cstdint>
#include <vector>

#include <box2d/b2_world.h>
#include <box2d/b2_world_callbacks.h>

#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/TriggerTracker.h"

namespace engine {

class GameObject;

class Box2DWorld : public PhysicsWorld, private b2ContactFilter {
public:
    Box2DWorld();
    ~Box2DWorld() override;

    void step(float dt) override;
    void overlapPointAll(Vec2 world, std::vector<Collider2D*>& out) override;

    void add(Collider2D& c) override;
    void remove(Collider2D& c) override;
    void add(Rigidbody2D& b) override;
    void remove(Rigidbody2D& b) override;

private:
    // Shapes of one object never report each other.
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;

    void attach(Collider2D& c);
    void detach(Collider2D& c);
    void reattachColliders(const GameObject& object);
    void syncRigidbody(Rigidbody2D& rb);
    void syncOwnBody(Collider2D& c);
    void syncShape(Collider2D& c);
    void buildFixture(Collider2D& c, std::vector<Vec2>& points, float radius, Vec2 scale);
    void advance(Rigidbody2D& rb, float dt);
    void carryObject(Rigidbody2D& rb);
    void restStillBodies();
    void reportTouching();

    b2World world_;
    std::vector<Collider2D*> colliders_;     // registration order
    std::vector<Rigidbody2D*> rigidbodies_;  // registration order
    TriggerTracker triggers_;
    std::vector<Vec2> scratch_;  // a collider's outline, reused every step
    std::uint32_t nextSerial_ = 1;
};

}  // namespace engine
