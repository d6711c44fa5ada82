#include "platform/physics/Box2DWorld.h"

#include <box2d/b2_body.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>
#include <spdlog/spdlog.h>

#include "platform/core/GameObject.h"
#include "platform/physics/Box2DConvert.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/SensorShape.h"
#include "platform/physics/ShapePose.h"

namespace engine {

namespace {
b2Body& bodyOf(void* body) { return *static_cast<b2Body*>(body); }

Collider2D& colliderOf(b2Fixture& f) { return *reinterpret_cast<Collider2D*>(f.GetUserData().pointer); }

b2BodyType toB2(BodyType type) {
    switch (type) {
    case BodyType::Dynamic: return b2_dynamicBody;
    case BodyType::Kinematic: return b2_kinematicBody;
    case BodyType::Static: return b2_staticBody;
    }
    return b2_dynamicBody;
}

b2BodyDef bodyDefAt(const Transform& t) {
    b2BodyDef def;
    def.position = toB2(t.position().xy());
    def.angle = t.worldRotationZ() * kDegToRad;
    return def;
}

// Moves the body onto its object when the game moved the transform since the last sync.
bool followTransform(b2Body& body, const Transform& t, Vec2& syncedPosition, float& syncedRotation) {
    const Vec2 position = t.position().xy();
    const float rotation = t.worldRotationZ();
    if (position == syncedPosition && rotation == syncedRotation) return false;
    body.SetTransform(toB2(position), rotation * kDegToRad);
    body.SetAwake(true);
    syncedPosition = position;
    syncedRotation = rotation;
    return true;
}
}  // namespace

Box2DWorld::Box2DWorld() : world_(b2Vec2(0.0f, -9.81f)) {
    world_.SetContactFilter(this);
    world_.SetAutoClearForces(false);  // no force is ever applied
}

// Left-over shapes belong to objects moved to another scene; they drop out of physics.
Box2DWorld::~Box2DWorld() {
    for (Collider2D* c : colliders_) {
        c->world_ = nullptr;
        c->fixture = c->body = nullptr;
        c->ownsBody_ = false;
    }
    for (Rigidbody2D* rb : rigidbodies_) {
        rb->world_ = nullptr;
        rb->body = nullptr;
    }
}

bool Box2DWorld::ShouldCollide(b2Fixture* a, b2Fixture* b) {
    return &colliderOf(*a).gameObject() != &colliderOf(*b).gameObject();
}

void Box2DWorld::add(Collider2D& c) {
    c.world_ = this;
    c.serial_ = nextSerial_++;
    colliders_.push_back(&c);
    attach(c);
}

void Box2DWorld::remove(Collider2D& c) {
    if (c.world_ != this) return;
    std::erase(colliders_, &c);
    detach(c);
    c.world_ = nullptr;
    triggers_.forget(c);
}

void Box2DWorld::add(Rigidbody2D& rb) {
    b2BodyDef def = bodyDefAt(rb.transform());
    def.type = toB2(rb.bodyType);
    def.gravityScale = rb.gravityScale;
    def.linearVelocity = toB2(rb.velocity_);
    def.angularVelocity = rb.angularVelocity_ * kDegToRad;
    rb.body = world_.CreateBody(&def);
    rb.world_ = this;
    rb.syncedPosition_ = fromB2(def.position);
    rb.syncedRotation_ = rb.transform().worldRotationZ();
    rigidbodies_.push_back(&rb);
    reattachColliders(rb.gameObject());
}

void Box2DWorld::remove(Rigidbody2D& rb) {
    if (rb.world_ != this) return;
    b2Body& body = bodyOf(rb.body);
    rb.velocity_ = fromB2(body.GetLinearVelocity());
    rb.angularVelocity_ = body.GetAngularVelocity() / kDegToRad;
    std::erase(rigidbodies_, &rb);
    rb.world_ = nullptr;
    rb.body = nullptr;
    reattachColliders(rb.gameObject());
    world_.DestroyBody(&body);
}

// Shapes hang on their object's Rigidbody2D when it is in this world, else on a body of their
// own. The fixture is built at the next step, once the game has set the shape's fields.
void Box2DWorld::attach(Collider2D& c) {
    Rigidbody2D* rb = c.attachedRigidbody();
    if (rb && rb->world_ == this) {
        c.body = rb->body;
        c.ownsBody_ = false;
    } else {
        b2BodyDef def = bodyDefAt(c.transform());
        def.type = b2_staticBody;
        def.gravityScale = 0.0f;
        c.body = world_.CreateBody(&def);
        c.ownsBody_ = true;
        c.syncedPosition_ = fromB2(def.position);
        c.syncedRotation_ = c.transform().worldRotationZ();
    }
    c.fixture = nullptr;
    c.shapeBuilt_ = false;
}

void Box2DWorld::detach(Collider2D& c) {
    b2Body& body = bodyOf(c.body);
    if (c.fixture) body.DestroyFixture(static_cast<b2Fixture*>(c.fixture));
    if (c.ownsBody_) world_.DestroyBody(&body);
    c.fixture = c.body = nullptr;
    c.ownsBody_ = false;
}

// The pairs of rebuilt fixtures form again within the next step, so no exit / enter follows.
void Box2DWorld::reattachColliders(const GameObject& object) {
    for (Collider2D* c : colliders_) {
        if (&c->gameObject() != &object) continue;
        detach(*c);
        attach(*c);
    }
}

void Box2DWorld::step(float dt) {
    for (Rigidbody2D* rb : rigidbodies_) syncRigidbody(*rb);
    for (Collider2D* c : colliders_) {
        if (c->ownsBody_) syncOwnBody(*c);
        syncShape(*c);
    }
    for (Rigidbody2D* rb : rigidbodies_) advance(*rb, dt);
    // A step of zero length only finds and updates contacts, at the poses the bodies now have.
    // (Box2D's own step collides before it integrates, so it would report the previous poses.)
    world_.Step(0.0f, 0, 0);
    restStillBodies();
    reportTouching();
    triggers_.dispatch();  // last: callbacks may add and remove shapes and bodies
}

void Box2DWorld::syncRigidbody(Rigidbody2D& rb) {
    b2Body& body = bodyOf(rb.body);
    if (body.GetType() != toB2(rb.bodyType)) body.SetType(toB2(rb.bodyType));
    if (body.GetGravityScale() != rb.gravityScale) body.SetGravityScale(rb.gravityScale);
    followTransform(body, rb.transform(), rb.syncedPosition_, rb.syncedRotation_);
}

// A moved shape becomes dynamic, so that it also touches the static shapes it is dragged over.
void Box2DWorld::syncOwnBody(Collider2D& c) {
    b2Body& body = bodyOf(c.body);
    if (followTransform(body, c.transform(), c.syncedPosition_, c.syncedRotation_) && body.GetType() == b2_staticBody)
        body.SetType(b2_dynamicBody);
}

void Box2DWorld::syncShape(Collider2D& c) {
    scratch_.clear();
    float radius = 0;
    c.shapePoints(scratch_, radius);
    const Vec2 scale = c.transform().lossyScale().xy();
    if (c.shapeBuilt_ && scale == c.builtScale_ && radius == c.builtRadius_ && scratch_ == c.builtPoints_) return;
    c.builtPoints_ = scratch_;
    c.builtRadius_ = radius;
    c.builtScale_ = scale;
    c.shapeBuilt_ = true;
    buildFixture(c, scratch_, radius, scale);
}

void Box2DWorld::buildFixture(Collider2D& c, std::vector<Vec2>& points, float radius, Vec2 scale) {
    b2Body& body = bodyOf(c.body);
    if (c.fixture) body.DestroyFixture(static_cast<b2Fixture*>(c.fixture));
    c.fixture = nullptr;
    const ShapePose pose{{}, 0, scale};
    b2PolygonShape polygon;
    b2CircleShape circle;
    b2FixtureDef def;
    def.isSensor = true;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
    if (radius > 0) {
        if (!makeSensorCircle(pose.scaled(points.front()), radius * pose.circleScale(), circle)) return;
        def.shape = &circle;
    } else {
        if (points.size() < 3 || points.size() > b2_maxPolygonVertices)
            spdlog::warn("The collider of '{}' has {} points; a shape needs 3 to {}, so it is left out", c.name(),
                         points.size(), b2_maxPolygonVertices);
        for (Vec2& p : points) p = pose.scaled(p);
        if (!makeSensorPolygon(points, polygon)) return;  // flattened by its scale, or too small
        def.shape = &polygon;
    }
    c.fixture = body.CreateFixture(&def);
    body.SetAwake(true);
}

// Every shape is a sensor, so no force but gravity ever acts on a body: integrating here, the
// way Box2D's solver would (velocity first, then position), leaves Box2D only the contacts.
void Box2DWorld::advance(Rigidbody2D& rb, float dt) {
    b2Body& body = bodyOf(rb.body);
    if (body.GetType() == b2_staticBody) return;
    b2Vec2 v = body.GetLinearVelocity();
    if (body.GetType() == b2_dynamicBody && body.GetGravityScale() != 0.0f) {
        v += (dt * body.GetGravityScale()) * world_.GetGravity();
        body.SetLinearVelocity(v);
    }
    const float w = body.GetAngularVelocity();
    if (v.x == 0.0f && v.y == 0.0f && w == 0.0f) return;
    body.SetTransform(body.GetPosition() + dt * v, body.GetAngle() + dt * w);  // awake: it has a velocity
    carryObject(rb);
}

// The object follows its body (z is kept).
void Box2DWorld::carryObject(Rigidbody2D& rb) {
    const b2Body& body = bodyOf(rb.body);
    Transform& t = rb.transform();
    if (body.GetPosition() != toB2(rb.syncedPosition_)) {
        t.setPosition({body.GetPosition().x, body.GetPosition().y, t.position().z});
        rb.syncedPosition_ = t.position().xy();
    }
    if (body.GetAngle() != rb.syncedRotation_ * kDegToRad) {
        Vec3 euler = t.localEulerAngles();
        euler.z += body.GetAngle() / kDegToRad - t.worldRotationZ();
        t.setLocalEulerAngles(euler);
        rb.syncedRotation_ = t.worldRotationZ();
    }
}

// A body that did not move sleeps until it moves again, so that Box2D skips its contacts with
// static shapes, which cannot have changed. Everything that moves a body wakes it.
void Box2DWorld::restStillBodies() {
    for (b2Body* b = world_.GetBodyList(); b; b = b->GetNext()) {
        const b2Vec2 v = b->GetLinearVelocity();
        if (b->GetType() != b2_staticBody && v.x == 0.0f && v.y == 0.0f && b->GetAngularVelocity() == 0.0f)
            b->SetAwake(false);
    }
}

void Box2DWorld::reportTouching() {
    triggers_.beginStep();
    for (b2Contact* k = world_.GetContactList(); k; k = k->GetNext()) {
        if (!k->IsTouching()) continue;
        Collider2D& a = colliderOf(*k->GetFixtureA());
        Collider2D& b = colliderOf(*k->GetFixtureB());
        triggers_.touching(a.serial_, a, b.serial_, b);
    }
}

void Box2DWorld::overlapPointAll(Vec2 world, std::vector<Collider2D*>& out) {
    for (Collider2D* c : colliders_)
        if (c->overlapPoint(world)) out.push_back(c);
}

}  // namespace engine
