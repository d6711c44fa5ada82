/*
 * Flies to the target it already has; landing touches no manager.
 */
#include "battle/ProjectileTest.h"

void ProjectileTest::start() { beginFlight(); }

void ProjectileTest::Arrived() { engine::destroy(gameObject()); }
