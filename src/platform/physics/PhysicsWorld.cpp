#include "platform/physics/PhysicsWorld.h"

namespace engine {
namespace {
class NoPhysics : public PhysicsWorld {
public:
    void step(float) override {}
    void overlapPointAll(Vec2, std::vector<Collider2D*>&) override {}
    void add(Collider2D&) override {}
    void remove(Collider2D&) override {}
    void add(Rigidbody2D&) override {}
    void remove(Rigidbody2D&) override {}
};
}  // namespace
std::unique_ptr<PhysicsWorld> PhysicsWorld::create() { return std::make_unique<NoPhysics>(); }
}  // namespace engine
