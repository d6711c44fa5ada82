// The bookkeeping of a shot shared by every battle manager: the target marker of the cell under
// attack, and the release of the attack that lets the next one start.
#include "battle/GamePlateauManager.h"
#include "battle/IaPlayer.h"
#include "battle/kwCase.h"

void GamePlateauManager::showTarget(engine::GameObject& tile) {
    engine::GameObject& marker = target.instantiate(&tile);
    marker.transform().setLocalPosition({0, 0.11f, -7});
    targetHit.set(&tile, engine::Ref<engine::GameObject>(marker));
    if (auto* cell = tile.getComponent<kwCase>()) cell->setColor(engine::Color::white());
    // Against another device the indicator of the computer's aim does not exist.
    if (!onlineGaming && IaPlayer::Instance && IaPlayer::Instance->gear) IaPlayer::Instance->gear->setActive(false);
}

void GamePlateauManager::ReleaseTile(engine::GameObject& tile) {
    const auto* marker = targetHit.find(&tile);
    if (!marker) return;
    if (*marker) (*marker)->setActive(false);
    releaseAttack();
}

void GamePlateauManager::ReleaseInofenssiveCardTile() { releaseAttack(); }

void GamePlateauManager::releaseAttack() {
    treatingAttack = false;
    CaseUnitHit = false;
    isTile = nullptr;
    CaseAttaquee.clear();
}
