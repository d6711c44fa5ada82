/*
 * Takes its target from sharedData at start and again on every enable, so a reactivated bomb aims
 * at the current cell, and deactivates itself before striking, so one fall strikes at most once.
 */
#include "battle/megabomb.h"

#include "battle/GamePlateauManager.h"
#include "battle/sharedData.h"

void megabomb::start() { tile = sharedData::cardTile; }
void megabomb::onEnable() { tile = sharedData::cardTile; }

void megabomb::fixedUpdate() {
    const float y = transform().position().y;
    const bool overCell = tile && y <= tile->transform().position().y + kHeightAboveCell;
    if (!overCell && y >= kFloor) return;
    gameObject().setActive(false);
    GamePlateauManager* manager = plateau ? plateau.get() : sharedData::manager();
    if (!manager) return;
    if (tile) manager->BigExplosion(*tile);
    manager->dropBomb();
}
