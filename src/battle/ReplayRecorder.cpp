#include "battle/ReplayRecorder.h"

#include "battle/BattleJournal.h"
#include "battle/GamePlateauManager.h"
#include "battle/ReplayCheck.h"
#include "battle/sharedData.h"
#include "platform/core/Random.h"
#include "records/PersistentManagerScript.h"

// Before any start hook draws: the whole battle follows from this seed.
void ReplayRecorder::awake() {
    seed_ = static_cast<std::uint32_t>(engine::Random::generator()());
    engine::Random::seed(seed_);
}

// After the manager's own start, which sets the mode and the cards allowed.
void ReplayRecorder::start() {
    const GamePlateauManager* manager = sharedData::manager();
    if (!manager) return;
    ReplayRecord header;
    header.mode = manager->localMulti ? "local" : "solo";
    if (!manager->localMulti) header.level = PersistentManagerScript::get().IA_Level;
    header.cards = manager->playWithCards;
    header.cardsAllowed = manager->currentCardsLeft;
    header.seed = seed_;
    BattleJournal::open(std::move(header));
}

// The state is kept while the board is at rest between actions: the manager may be gone before
// this component when the scene is unloaded.
void ReplayRecorder::update() {
    const GamePlateauManager* manager = sharedData::manager();
    if (!manager || !BattleJournal::isOpen()) return;
    if (manager->gameState == gameStateEnum::Playing) {
        lastSeen_ = ReplayCheck::resultOf(*manager);
        actionsSeen_ = BattleJournal::current()->actions.size();
    }
    if (manager->gameState != gameStateEnum::GameOver) return;
    // Won because the other device left before both layouts were known: nothing to replay.
    if (!placed())
        BattleJournal::discard();
    else
        BattleJournal::close(ReplayCheck::resultOf(*manager), true, BattleJournal::defaultFolder());
}

bool ReplayRecorder::placed() {
    const ReplayRecord* record = BattleJournal::current();
    return !record->layouts[0].units.empty() && !record->layouts[1].units.empty();
}

// A battle left during its placement has nothing to replay; one left in the middle of an action
// ends where the board last stood at rest.
void ReplayRecorder::onDestroy() {
    if (!BattleJournal::isOpen()) return;
    if (!placed()) {
        BattleJournal::discard();
        return;
    }
    BattleJournal::keepActions(actionsSeen_);
    BattleJournal::close(lastSeen_, false, BattleJournal::defaultFolder());
}
