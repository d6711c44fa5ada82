// Neutral stand-in bodies until the collection arrives: nothing is owned and nothing changes.
#include "battle/cartesManager.h"

cartesManager::cartesManager() : secCardMulti(124) {}

void cartesManager::start() {}
void cartesManager::update() {}
void cartesManager::possCards() {}
void cartesManager::updateCartes() {}
bool cartesManager::checkIfCardIsPossessed(int) const { return false; }
void cartesManager::showCardDetail(int) {}
void cartesManager::buyCard() {}
void cartesManager::diableAllInGameCards() {}
void cartesManager::disableInGameCard(int) {}
