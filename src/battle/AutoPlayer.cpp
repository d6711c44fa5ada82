#include "battle/AutoPlayer.h"

#include <vector>

#include <spdlog/spdlog.h>

#include "battle/cartesManager.h"
#include "battle/kwCase.h"
#include "battle/kwUnits.h"
#include "battle/plateau.h"
#include "platform/core/Random.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/PreferencesStore.h"
#include "platform/ui/Button.h"
#include "ui/tutorial.h"

void AutoPlayer::start() { startCoroutine(placeAndStart()); }

engine::Task AutoPlayer::placeAndStart() {
    co_await engine::wait(0.3);
    if (tutorial::Instance) tutorial::Instance->closeTuto();
    auto& prefs = engine::Engine::current().prefs();
    if (prefs.getString("dicoUnits").empty()) {
        prefs.setString("dicoUnits", defaultUnits);
        prefs.setString("dicoCells", defaultCells);
        prefs.setString("dicoOrientation", defaultOrientation);
    }
    plateau* m = plateau::Instance.get();
    if (!m) co_return;
    // The manager read the store at its start; the restore uses what it holds now.
    m->dicoUnits = prefs.getString("dicoUnits");
    m->dicoCells = prefs.getString("dicoCells");
    m->dicoOrientation = prefs.getString("dicoOrientation");
    m->recupPos();
    co_await engine::wait(1.5);
    if (plateau::Instance) plateau::Instance->demarrer();
}

bool AutoPlayer::canFire() const {
    const plateau* m = plateau::Instance.get();
    return m && m->gameState == gameStateEnum::Playing && m->playerTurn == playerTurnEnum::playerOne &&
           m->movingCamIncremt > 12 && !m->treatingAttack && m->CaseAttaquee.empty();
}

kwCase* AutoPlayer::chooseTarget() const {
    std::vector<kwCase*> hits, misses;
    for (auto& [name, cell] : plateau::Instance->cellsListJ2) {
        if (!cell || cell->Attacked) continue;
        (cell->Occupied ? hits : misses).push_back(cell.get());
    }
    const bool aimAtUnit = !hits.empty() && (misses.empty() || engine::Random::value() < hitRate);
    const auto& pool = aimAtUnit ? hits : misses;
    if (pool.empty()) return nullptr;
    return pool[static_cast<std::size_t>(engine::Random::range(0, static_cast<int>(pool.size())))];
}

void AutoPlayer::update() {
    if (canFire() && !aiming_.running()) aiming_ = startCoroutine(aimAndFire());
}

engine::Task AutoPlayer::aimAndFire() {
    co_await engine::wait(thinkTime);
    if (!canFire()) co_return;
    maybeSelectCard();
    if (kwCase* cell = chooseTarget()) cell->mouseDownAction();
}

void AutoPlayer::maybeSelectCard() const {
    plateau* m = plateau::Instance.get();
    if (!m->playWithCards || !m->peutJouerCarte || m->currentCardsLeft <= 0 || !m->cartesManager_) return;
    if (m->currentCardsUsed || m->nombreDeCoupsJoues > 0 || engine::Random::value() >= cardRate) return;
    std::vector<int> offered;
    for (int id = 0; id < cartesManager::kCardCount; ++id) {
        const engine::Ref<engine::GameObject>& card = m->cartesManager_->cardsObj[static_cast<std::size_t>(id)];
        const auto* button = card ? card->getComponent<engine::Button>() : nullptr;
        if (button && card->activeSelf() && button->interactable) offered.push_back(id);
    }
    if (offered.empty()) return;
    m->playCardJ1(offered[static_cast<std::size_t>(engine::Random::range(0, static_cast<int>(offered.size())))]);
}
