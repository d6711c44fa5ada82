/*
 * Chooses Box2D as the implementation behind the abstract physics world.
 */
#include "platform/physics/PhysicsWorld.h"

#include "platform/physics/Box2DWorld.h"

namespace engine {
std::unique_ptr<PhysicsWorld> PhysicsWorld::create() { return std::make_unique<Box2DWorld>(); }
}  // namespace engine
