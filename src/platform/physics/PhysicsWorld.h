#pragma once
// The 2D physics of one scene: bodies and sensor shapes of its objects, stepped at fixed steps.
#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Scene.h"

namespace engine {

class Collider2D;
class Rigidbody2D;

class PhysicsWorld : public SceneModule {
public:
    static std::unique_ptr<PhysicsWorld> create();
    // The physics of a scene, made on first use.
    static PhysicsWorld& of(Scene& scene) { return scene.module<PhysicsWorld>(); }
    // Syncs moved transforms in, steps, writes moving bodies back, then delivers trigger
    // enter / stay / exit (queued during the step) to the components of both objects.
    virtual void step(float dt) = 0;
    // Appends every enabled collider containing a world point (the event system orders them).
    virtual void overlapPointAll(Vec2 world, std::vector<Collider2D*>& out) = 0;

    // Called by colliders and bodies as they are enabled, disabled or destroyed.
    virtual void add(Collider2D& c) = 0;
    virtual void remove(Collider2D& c) = 0;
    virtual void add(Rigidbody2D& b) = 0;
    virtual void remove(Rigidbody2D& b) = 0;
};

}  // namespace engine
