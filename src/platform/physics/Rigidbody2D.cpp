/*
 * Gives access to a rigidbody's motion: through the Box2D body while one exists, otherwise through
 * the component's own fields or transform. Angular speeds are in degrees here and radians in
 * Box2D.
 */
#include "platform/physics/Rigidbody2D.h"

#include <box2d/b2_body.h>

#include "platform/core/Scene.h"
#include "platform/physics/Box2DConvert.h"
#include "platform/physics/PhysicsWorld.h"

namespace engine {

namespace {
b2Body* bodyOf(void* body) { return static_cast<b2Body*>(body); }
}  // namespace

Vec2 Rigidbody2D::velocity() const {
    if (b2Body* b = bodyOf(body)) return fromB2(b->GetLinearVelocity());
    return velocity_;
}

void Rigidbody2D::setVelocity(Vec2 v) {
    // Kept in the field too, because the world starts a new body from it; on removal the world
    // copies the body's velocity back.
    velocity_ = v;
    if (b2Body* b = bodyOf(body)) b->SetLinearVelocity(toB2(v));
}

float Rigidbody2D::angularVelocity() const {
    if (b2Body* b = bodyOf(body)) return b->GetAngularVelocity() / kDegToRad;
    return angularVelocity_;
}

void Rigidbody2D::setAngularVelocity(float degreesPerSecond) {
    angularVelocity_ = degreesPerSecond;
    if (b2Body* b = bodyOf(body)) b->SetAngularVelocity(degreesPerSecond * kDegToRad);
}

Vec2 Rigidbody2D::position() const {
    if (b2Body* b = bodyOf(body)) return fromB2(b->GetPosition());
    return transform().position().xy();
}

void Rigidbody2D::setPosition(Vec2 p) {
    Transform& t = transform();
    t.setPosition({p.x, p.y, t.position().z});
    if (b2Body* b = bodyOf(body)) {
        b->SetTransform(toB2(p), b->GetAngle());
        b->SetAwake(true);  // a sleeping body's contacts are not updated
        // Records the position as already synced, so the next step does not mistake it for a new
        // move of the transform. It is read back from the transform because the world compares
        // against that value.
        syncedPosition_ = t.position().xy();
    }
}

void Rigidbody2D::onEnable() { PhysicsWorld::of(gameObject().scene()).add(*this); }

void Rigidbody2D::onDisable() {
    if (world_) world_->remove(*this);
}

void Rigidbody2D::onDestroy() {
    // Has no effect if onDisable already removed the body, as that clears world_.
    if (world_) world_->remove(*this);
}

}  // namespace engine
