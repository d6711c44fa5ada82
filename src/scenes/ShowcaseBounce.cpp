#include "scenes/ShowcaseBounce.h"

#include "platform/physics/Rigidbody2D.h"

namespace {
// The component of v that points out of [low, high] from p is turned back.
float bounce(float p, float v, float low, float high) { return (p < low && v < 0) || (p > high && v > 0) ? -v : v; }
}  // namespace

void ShowcaseBounce::update() {
    auto* body = getComponent<engine::Rigidbody2D>();
    if (!body) return;
    const engine::Vec2 p = body->position();
    const engine::Vec2 v = body->velocity();
    body->setVelocity(
        {bounce(p.x, v.x, bounds.x, bounds.x + bounds.w), bounce(p.y, v.y, bounds.y, bounds.y + bounds.h)});
}
