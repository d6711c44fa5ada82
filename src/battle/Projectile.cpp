#include "battle/Projectile.h"

#include <cmath>
#include <numbers>

#include "battle/GamePlateauManager.h"
#include "battle/kwCase.h"
#include "battle/sharedData.h"
#include "platform/core/Time.h"

namespace {

float moveTowards(float current, float goal, float maxStep) {
    if (std::fabs(goal - current) <= maxStep) return goal;
    return current + std::copysign(maxStep, goal - current);
}

// Below this horizontal span the flight, parametrised by x, is degenerate.
constexpr float kMinSpan = 1e-4f;

}  // namespace

void Projectile::start() {
    if (GamePlateauManager* manager = sharedData::manager()) target = manager->isTile;
    beginFlight();
}

void Projectile::beginFlight() {
    if (!target) {
        engine::destroy(gameObject());
        landed_ = true;
        return;
    }
    startPos = transform().position();
    targetPos = target->transform().position();
}

void Projectile::update() {
    if (landed_) return;
    const engine::Vec3 here = transform().position();
    const float x0 = startPos.x;
    const float x1 = targetPos.x;
    const float D = x1 - x0;
    // A launch point straight above its cell has no arc to fly: it lands at once.
    if (std::fabs(D) < kMinSpan) {
        transform().setPosition({targetPos.x, targetPos.y, here.z});
        land();
        return;
    }
    const float x = moveTowards(here.x, x1, speed * (std::fabs(D) / 100.0f + engine::Time::deltaTime()));
    float y = engine::lerp(startPos.y, targetPos.y, (x - x0) / D) + (x - x1) * (x - x0) * arcHeight / (D * D * -0.25f);
    // Rounding must not keep a shell that has reached x1 hovering a hair off its cell.
    if (x == x1) y = targetPos.y;
    nextPos = {x, y, here.z};
    LookAt2D((nextPos - here).xy());
    transform().setPosition(nextPos);
    if (x == x1) land();
}

void Projectile::LookAt2D(engine::Vec2 forward) {
    const float angle = std::atan2(forward.y, forward.x) * 180.0f / std::numbers::pi_v<float>;
    const engine::GameObject* parent = gameObject().parent();
    const float parentAngle = parent ? parent->transform().worldRotationZ() : 0.0f;
    engine::Vec3 euler = transform().localEulerAngles();
    euler.z = angle - parentAngle;
    transform().setLocalEulerAngles(euler);
}

void Projectile::land() {
    landed_ = true;
    Arrived();
}

void Projectile::Arrived() {
    engine::destroy(gameObject());
    GamePlateauManager* manager = sharedData::manager();
    if (!manager) return;
    // Shells of a salvo can be in flight together; each lands on the cell it flew to.
    if (target && manager->isTile != target.get()) {
        manager->isTile = target;
        const kwCase* cell = target->getComponent<kwCase>();
        manager->CaseUnitHit = cell && cell->Occupied;
    }
    manager->exploseAndBlastMark();
}
