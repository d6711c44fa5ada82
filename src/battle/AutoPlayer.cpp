/*
 * Plays player one's side through coroutines. The first restores a unit layout and presses start;
 * after that, update polls each frame and launches an aiming coroutine whenever a shot is
 * possible. That coroutine waits, checks again, may play a card, then clicks a cell of the other
 * board. Battle state is read from the shared manager, looked up afresh after waits because it can
 * disappear meanwhile.
 */
#include "battle/AutoPlayer.h"

#include <vector>

#include <spdlog/spdlog.h>

#include "battle/GamePlateauManager.h"
#include "battle/cartesManager.h"
#include "battle/kwCase.h"
#include "battle/kwUnits.h"
#include "battle/netplateau.h"
#include "battle/plateau.h"
#include "battle/sharedData.h"
#include "platform/core/Random.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/PreferencesStore.h"
#include "platform/ui/Button.h"
#include "ui/dialogs/DialogHasLeft.h"
#include "ui/tutorial.h"

void AutoPlayer::start() { startCoroutine(placeAndStart()); }

engine::Task AutoPlayer::placeAndStart() {
    co_await engine::wait(0.3);
    // A network battle builds its boards once the opponent has come.
    while (sharedData::manager() && sharedData::manager()->cellsListJ2.empty()) co_await engine::wait(0.5);
    if (tutorial::Instance) tutorial::Instance->closeTuto();
    auto& prefs = engine::Engine::current().prefs();
    // The three strings describe one layout, so an empty dicoUnits replaces them all; a saved
    // layout is kept.
    if (prefs.getString("dicoUnits").empty()) {
        prefs.setString("dicoUnits", defaultUnits);
        prefs.setString("dicoCells", defaultCells);
        prefs.setString("dicoOrientation", defaultOrientation);
    }
    GamePlateauManager* m = sharedData::manager();
    // The waiting loop also ends when the manager is gone, so null is possible here.
    if (!m) co_return;
    // The manager read the store at its start; the restore uses what it holds now.
    m->dicoUnits = prefs.getString("dicoUnits");
    m->dicoCells = prefs.getString("dicoCells");
    m->dicoOrientation = prefs.getString("dicoOrientation");
    m->recupPos();
    co_await engine::wait(1.5);
    pressStart();
}

// What the start button runs, in whichever battle this is.
void AutoPlayer::pressStart() const {
    GamePlateauManager* m = sharedData::manager();
    if (auto* solo = dynamic_cast<plateau*>(m))
        solo->demarrer();
    else if (auto* network = dynamic_cast<netplateau*>(m))
        network->demarrer();
}

// False without a manager, so code running straight after a true result can use the manager
// without a null check.
bool AutoPlayer::canFire() const {
    const GamePlateauManager* m = sharedData::manager();
    return m && m->gameState == gameStateEnum::Playing && m->playerTurn == playerTurnEnum::playerOne &&
           m->movingCamIncremt > 12 && !m->treatingAttack && m->CaseAttaquee.empty();
}

kwCase* AutoPlayer::chooseTarget() const {
    std::vector<kwCase*> hits, misses;
    for (auto& [name, cell] : sharedData::manager()->cellsListJ2) {
        if (!cell || cell->Attacked) continue;
        (cell->Occupied ? hits : misses).push_back(cell.get());
    }
    // With a hitRate of 0.7, a draw of 0.5 aims at a unit and 0.9 at an empty cell. If either list
    // is empty, the other is used and no random number is drawn.
    const bool aimAtUnit = !hits.empty() && (misses.empty() || engine::Random::value() < hitRate);
    const auto& pool = aimAtUnit ? hits : misses;
    if (pool.empty()) return nullptr;
    return pool[static_cast<std::size_t>(engine::Random::range(0, static_cast<int>(pool.size())))];
}

void AutoPlayer::update() {
    // The other player gone: acknowledged as a player would, which ends the battle as a win.
    if (DialogHasLeft* left = DialogHasLeft::Instance.get(); left && left->isVisible() && !acknowledging_.running())
        acknowledging_ = startCoroutine(acknowledgeDeparture());
    // canFire can stay true throughout thinkTime, so running() prevents a second shot from being
    // started.
    if (canFire() && !aiming_.running()) aiming_ = startCoroutine(aimAndFire());
}

engine::Task AutoPlayer::acknowledgeDeparture() {
    co_await engine::wait(thinkTime);
    if (DialogHasLeft* left = DialogHasLeft::Instance.get(); left && left->isVisible()) left->Close();
}

engine::Task AutoPlayer::aimAndFire() {
    co_await engine::wait(thinkTime);
    // The turn may have changed during the wait. Nothing below suspends, so card and shot follow
    // in the same step.
    if (!canFire()) co_return;
    maybeSelectCard();
    if (kwCase* cell = chooseTarget()) cell->mouseDownAction();
}

void AutoPlayer::maybeSelectCard() const {
    GamePlateauManager* m = sharedData::manager();
    if (!m->playWithCards || !m->peutJouerCarte || m->currentCardsLeft <= 0 || !m->cartesManager_) return;
    // The draw comes last, so it is spent only when a card could be played before the first shot.
    if (m->currentCardsUsed || m->nombreDeCoupsJoues > 0 || engine::Random::value() >= cardRate) return;
    std::vector<int> offered;
    for (int id = 0; id < cartesManager::kCardCount; ++id) {
        const engine::Ref<engine::GameObject>& card = m->cartesManager_->cardsObj[static_cast<std::size_t>(id)];
        const auto* button = card ? card->getComponent<engine::Button>() : nullptr;
        if (button && card->activeSelf() && button->interactable) offered.push_back(id);
    }
    if (offered.empty()) return;
    // The draw picks a position in offered; the card id stored there is what gets played.
    m->playCardJ1(offered[static_cast<std::size_t>(engine::Random::range(0, static_cast<int>(offered.size())))]);
}
