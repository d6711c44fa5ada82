/*
 * Sets the velocity again on every physics step and deactivates GO once this object's x leaves -40
 * to 50.
 */
#include "battle/InstantVelocity.h"

void InstantVelocity::awake() {
    body2d = getComponent<engine::Rigidbody2D>();
    if (!GO) GO = gameObject();
}

void InstantVelocity::fixedUpdate() {
    if (body2d) body2d->setVelocity(velocity);
    const float x = transform().position().x;
    if ((x < kLeftEdge || x > kRightEdge) && GO) GO->setActive(false);
}
