// Card play in battle. These are neutral stand-ins until the cards arrive: they change nothing,
// and a defence lets every shot go on unchanged.
#include "battle/GamePlateauManager.h"

void GamePlateauManager::boutonsCarteCtrl(bool) {}
void GamePlateauManager::getCardsLeft() {}
void GamePlateauManager::afficheCarteJ1(int) {}
void GamePlateauManager::afficheCarteJ2(int) {}
void GamePlateauManager::disableInGameCard(int) {}
void GamePlateauManager::RemoveCard(int) {}
void GamePlateauManager::playedCardById(engine::GameObject&, int) {}
void GamePlateauManager::playCardJ2(int) {}
void GamePlateauManager::uncoverUnitsInTiles() {}
void GamePlateauManager::dropBomb() {}
void GamePlateauManager::cardAttackCase(engine::GameObject&) {}

GamePlateauManager::DefenseResponse GamePlateauManager::reponseDefense(int, engine::GameObject& tile, int cardId, int) {
    return {engine::Ref<engine::GameObject>(tile), cardId, true};
}
