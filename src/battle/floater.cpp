/*
 * Computes each height from the start position, so no drift builds up; frequency 1 bobs once in
 * two seconds.
 */
#include "battle/floater.h"

#include <cmath>
#include <numbers>

#include "platform/core/Time.h"

void floater::start() { posOffset = transform().position(); }

void floater::update() {
    tempPos = posOffset;
    tempPos.y += std::sin(engine::Time::fixedTime() * std::numbers::pi_v<float> * frequency) * amplitude;
    transform().setPosition(tempPos);
}
