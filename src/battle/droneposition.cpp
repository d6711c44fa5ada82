/*
 * Fires the reveal once per flight: arming sets fusible to 1, and the first fixed step with the
 * drone's x at or past the target's spends it, so flights run towards growing x.
 */
#include "battle/droneposition.h"

#include "battle/GamePlateauManager.h"
#include "battle/sharedData.h"

void droneposition::start() { arm(); }
void droneposition::onEnable() { arm(); }

// Each showing is a new flight, possibly over another cell.
void droneposition::arm() {
    fusible = 1;
    tile = sharedData::cardTile;
}

void droneposition::fixedUpdate() {
    if (!tile || fusible != 1) return;
    if (transform().position().x < tile->transform().position().x) return;
    GamePlateauManager* manager = plateau ? plateau.get() : sharedData::manager();
    if (manager) manager->uncoverUnitsInTiles();
    fusible = 0;
}
