// Card play in battle: selecting and spending cards, the card images of both sides, the dispatch
// of a card's shot to its effect, the defences and the shared random values of the effects.
#include <spdlog/spdlog.h>

#include "battle/GamePlateauManager.h"
#include "battle/SceneRefs.h"
#include "battle/cartesManager.h"
#include "battle/kwCase.h"
#include "battle/kwUnits.h"
#include "platform/core/Random.h"
#include "platform/ui/Button.h"
#include "ui/sound/soundManager.h"

namespace {

constexpr int kCardCount = cartesManager::kCardCount;

bool knownCard(int cardId) { return cardId >= 0 && cardId < kCardCount; }
bool isDefence(int cardId) { return cardId == 2 || cardId == 10 || cardId == 14; }

void playSound(const soundManager::Sound soundManager::*sound) {
    if (soundManager* sounds = soundManager::Instance.get()) sounds->playFXSound(sounds->*sound);
}

// Draws a position in [0, count) other than `other` (count >= 2).
int drawOther(int count, int other) {
    int value = other;
    while (value == other) value = engine::Random::range(0, count);
    return value;
}

}  // namespace

void GamePlateauManager::playCardJ1(int cardId) {
    if (!knownCard(cardId)) {
        spdlog::warn("Card {} does not exist; selection refused", cardId);
        return;
    }
    currentCardsUsed = cardId;
    playedCardId = cardId;
    afficheCarteJ1(cardId);
}

void GamePlateauManager::playCardJ2(int cardId) {
    if (!knownCard(cardId)) {
        spdlog::warn("Card {} does not exist; the opponent's selection refused", cardId);
        return;
    }
    playedCardId = cardId;
    afficheCarteJ2(cardId);
}

// A defence is shown when it triggers, in the opponent's turn; any other card in its own side's.
void GamePlateauManager::afficheCarteJ1(int cardId) {
    if (!knownCard(cardId) || !btCarteJ1Image) return;
    const bool ownTurn = playerTurn == playerTurnEnum::playerOne;
    if (isDefence(cardId) == ownTurn) return;
    if (cartesManager_) btCarteJ1Image->sprite = cartesManager_->cardIdImages[static_cast<std::size_t>(cardId)];
}

void GamePlateauManager::afficheCarteJ2(int cardId) {
    if (!knownCard(cardId) || !btCarteJ2Image) return;
    const bool ownTurn = playerTurn == playerTurnEnum::playerTwo;
    if (isDefence(cardId) == ownTurn) return;
    if (cartesManager_) btCarteJ2Image->sprite = cartesManager_->cardIdImages[static_cast<std::size_t>(cardId)];
}

int GamePlateauManager::getCardsLeft() {
    if (cardsLeftText) cardsLeftText->text = std::to_string(currentCardsLeft);
    if (currentCardsLeft <= 0 && cartesManager_) cartesManager_->diableAllInGameCards();
    return currentCardsLeft;
}

void GamePlateauManager::RemoveCard(int cardId) {
    if (currentCardsUsed != cardId) return;
    currentCardsUsed.reset();
    currentCardsLeft -= 1;
    getCardsLeft();  // the counter shows the card spent at once
}

void GamePlateauManager::boutonsCarteCtrl(bool activer) {
    peutJouerCarte = activer;
    if (!btCarteJ1) return;
    std::vector<engine::Button*> buttons;
    btCarteJ1->getComponentsInChildren(buttons, true);
    for (engine::Button* button : buttons) button->interactable = activer;
}

void GamePlateauManager::disableInGameCard(int cardId) {
    if (cardId >= 0 && cartesManager_) cartesManager_->disableInGameCard(cardId);
}

void GamePlateauManager::playedCardById(engine::GameObject& tile, int pCardId) {
    shellFire = false;
    switch (pCardId) {
    case 0:
    case 4:
        // The extra shots, then a plain shot; the effect needs no pass past the attack guard.
        treatingAttack = false;
        playedCardId = -1;
        nombreDeCoups += pCardId == 0 ? 1 : 2;
        internAttackCase(tile);
        break;
    case 1: playCard1(tile); break;
    case 2:
    case 10:
    case 14: playCardDefense(tile, pCardId); break;
    case 3: playCard3(tile); break;
    case 5:
    case 7:
    case 13: playCard5713(tile, pCardId); break;
    case 6:
    case 8: playCard68(tile, pCardId); break;
    case 9:
    case 11: playCard911(pCardId); break;
    case 12:
    case 15: playCard1215(tile, pCardId); break;
    default:
        // Refused without costing the side its shot: it may fire again.
        spdlog::warn("Card {} does not exist; the attack is cancelled", pCardId);
        playedCardId = -1;
        ReleaseInofenssiveCardTile();
        checkUnitState();
    }
}

void GamePlateauManager::playCardDefense(engine::GameObject& tile, int cId) {
    shellFire = true;
    if (playerTurn == playerTurnEnum::playerTwo)
        P2oppoDefenseCard = cId;
    else
        P1oppoDefenseCard = cId;
    playedCardId = -1;
    playSound(&soundManager::expfire);
    showTarget(tile);
    cardAttackCase(tile, true);
}

std::vector<defResponseData> GamePlateauManager::reponseDefense(int oppoDefCard, engine::GameObject& tile,
                                                                int savedPlayedCardId, int randET) {
    const engine::Ref<engine::GameObject> same(tile);
    switch (oppoDefCard) {
    case 14: playSound(&soundManager::dome); return {defResponseData(same, -1, false)};
    case 10: playSound(&soundManager::jamm); return {defResponseData(same, -1, savedPlayedCardId < 0)};
    case 2: break;
    default: return {};
    }
    std::vector<engine::Ref<engine::GameObject>> free;
    for (const auto& [name, cell] : enemyCells())
        if (cell && !cell->Occupied) free.emplace_back(cell->gameObject());
    if (free.empty()) return {defResponseData(same, savedPlayedCardId, true)};
    const int count = static_cast<int>(free.size());
    int index = randET;
    if (index < 0 || index >= count) {
        spdlog::warn("Decoy position {} is outside the {} free cells; the first is taken", index, count);
        index = 0;
    }
    return {defResponseData(free[static_cast<std::size_t>(index)], savedPlayedCardId, true)};
}

std::vector<engine::Ref<engine::GameObject>>& GamePlateauManager::enemyUnits() {
    return playerTurn == playerTurnEnum::playerOne ? AiGameUnitsList : gameUnitsList;
}

const engine::OrderedMap<std::string, engine::Ref<kwCase>>& GamePlateauManager::enemyCells() const {
    return playerTurn == playerTurnEnum::playerOne ? cellsListJ2 : cellsListJ1;
}

// Positions in the enemy's unit list: the untouched units, or, once every unit has been hit, the
// ones still standing. The random reveals, the missiles and the shared values all draw on it.
std::vector<int> GamePlateauManager::untouchedOrStanding() {
    const auto& units = enemyUnits();
    std::vector<int> untouched, standing;
    for (std::size_t i = 0; i < units.size(); ++i) {
        const kwUnits* unit = units[i] ? units[i]->getComponent<kwUnits>() : nullptr;
        if (!unit) continue;
        if (unit->nombreDeCasesHit == 0) untouched.push_back(static_cast<int>(i));
        if (unit->nombreDeCasesHit < unit->nombreDeCasesOcupees) standing.push_back(static_cast<int>(i));
    }
    return untouched.empty() ? standing : untouched;
}

std::array<int, 3> GamePlateauManager::preBakedRandom() {
    randUnitSelect = untouchedOrStanding();
    std::array<int, 3> values{0, 0, 0};
    const int count = static_cast<int>(randUnitSelect.size());
    if (count >= 1) values[0] = engine::Random::range(0, count);
    if (count >= 2) values[1] = drawOther(count, values[0]);
    // The decoy's cell, drawn with the others so that the action carries all its chance.
    int free = 0;
    for (const auto& [name, cell] : enemyCells()) free += cell && !cell->Occupied ? 1 : 0;
    if (free > 0) values[2] = engine::Random::range(0, free);
    return values;
}

// Every action carries its values (the attacker's against another device, drawn when the action
// was made otherwise), used on the candidate list as it stands now.
std::array<int, 3> GamePlateauManager::cardRandom() {
    randUnitSelect = untouchedOrStanding();
    return netPrebakedRand;
}
