/*
 * Keeps the newest link in Instance and answers through it, so both queries give null or false
 * while either is missing.
 */
#include "battle/sharedData.h"

#include "battle/GamePlateauManager.h"
#include "platform/core/Singleton.h"

void sharedData::awake() { engine::registerNewest(Instance, *this); }

GamePlateauManager* sharedData::manager() { return Instance ? Instance->gameManager.get() : nullptr; }

bool sharedData::placing() {
    const GamePlateauManager* gm = manager();
    return gm && gm->gameState == gameStateEnum::Position;
}
