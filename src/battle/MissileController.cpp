/*
 * Steers a body at a cell and drops the bomb on contact. takeAim() copies the shared card cell and
 * points the nose at it on start and on each enabling; fixedUpdate() then turns and pushes the
 * body until the trigger reports that cell, and strike() ends the flight. The shared cell must be
 * set before the object is enabled, as a null one leaves it unsteered.
 */
#include "battle/MissileController.h"

#include <cmath>
#include <numbers>

#include "battle/GamePlateauManager.h"
#include "battle/sharedData.h"
#include "platform/physics/Collider2D.h"

void MissileController::awake() {
    rigid = getComponent<engine::Rigidbody2D>();
    rend = getComponent<engine::SpriteRenderer>();
    // strike() schedules desactive by this name, so the two strings must match.
    bindInvokable("desactive", &MissileController::desactive);
}

void MissileController::start() { takeAim(); }
void MissileController::onEnable() { takeAim(); }

// Each showing is a new flight, possibly from the other side of the screen: the nose is set on
// the cell first, since a missile launched facing away from it may circle and never strike.
void MissileController::takeAim() {
    tile = sharedData::cardTile;
    if (!tile) return;
    const engine::Vec2 d = tile->transform().position().xy() - transform().position().xy();
    if (d.length() == 0.0f) return;
    const engine::GameObject* parent = gameObject().parent();
    const float parentAngle = parent ? parent->transform().worldRotationZ() : 0.0f;
    engine::Vec3 euler = transform().localEulerAngles();
    // Zero degrees points up, so a cell straight to the right, d = (1, 0), gives atan2(-1, 0), or
    // -90 degrees. The parent's angle comes off because the result is set as a local angle.
    euler.z = std::atan2(-d.x, d.y) * 180.0f / std::numbers::pi_v<float> - parentAngle;
    transform().setLocalEulerAngles(euler);
}

void MissileController::fixedUpdate() {
    if (!tile || !rigid) return;
    const engine::Vec2 d = tile->transform().position().xy() - rigid->position();
    const float radians = transform().worldRotationZ() * std::numbers::pi_v<float> / 180.0f;
    const engine::Vec2 up{-std::sin(radians), std::cos(radians)};
    // The cross product's sign turns the nose toward the cell.
    rigid->setAngularVelocity(-(d.x * up.y - d.y * up.x) * rotatingSpeed);
    rigid->setVelocity(up * movingSpeed);
}

void MissileController::onTriggerEnter2D(engine::Collider2D& other) {
    engine::GameObject* aimed = sharedData::cardTile->get();
    if (!tile || !aimed || other.name() != aimed->name()) return;
    strike(*aimed);
}

void MissileController::strike(engine::GameObject& cell) {
    invoke("desactive", kHideDelay);
    const engine::Vec3 onCell = cell.transform().position();
    if (rigid) {
        rigid->setPosition(onCell.xy());
        rigid->setVelocity({0, 0});
        rigid->setAngularVelocity(0);
    } else {
        transform().setPosition({onCell.x, onCell.y, transform().position().z});
    }
    if (rend) rend->setEnabled(false);
    // A null tile stops the steering and makes later contacts return early, so one flight strikes
    // once.
    tile = nullptr;
    GamePlateauManager* manager = plateau ? plateau.get() : sharedData::manager();
    if (manager) manager->dropBomb();
}

void MissileController::desactive() { gameObject().setActive(false); }
