/*
 * Runs a playback as one coroutine: it waits for the scene, places the layouts, starts the battle,
 * then gives each recorded action once settle has seen the battle ready for the whole pause. The
 * manager is fetched again after a wait, because the scene can go while the coroutine is
 * suspended. Each return from play comes after a call to conclude, which compares the results,
 * sets the verdict and restores the preferences.
 */
#include "battle/ReplayDirector.h"

#include <spdlog/spdlog.h>

#include "battle/GamePlateauManager.h"
#include "battle/ReplayCheck.h"
#include "platform/core/Time.h"
#include "platform/engine/Engine.h"

namespace {

// The layouts' units move in and settle.
constexpr double kLayoutSettles = 1.5;
// The battle scene's own start hooks run first.
constexpr double kSceneStarts = 0.3;
// Left to the end of the battle on screen before a playback that was told to quit does.
constexpr double kLingerSeconds = 2.0;

}  // namespace

void ReplayDirector::awake() {
    // Bound by name so that conclude can invoke it after a delay.
    bindInvokable("quit", [] { engine::Engine::current().requestQuit(); });
}

void ReplayDirector::start() {
    // The verdict is shared through a static and outlives this component, so an earlier playback's
    // answer must be cleared first.
    verdict_ = std::optional<bool>();
    startCoroutine(play());
}

void ReplayDirector::onDestroy() {
    // Covers a playback that is torn down before it reaches conclude.
    if (preferences) preferences->restore();
}

engine::Task ReplayDirector::play() {
    co_await engine::wait(kSceneStarts);
    GamePlateauManager* m = battle();
    if (!m) {
        conclude("the battle scene has no battle manager");
        co_return;
    }
    showCount(0);
    placeLayouts(*m);
    co_await engine::wait(kLayoutSettles);
    m = battle();
    if (const std::string fault = m ? startBattle(*m) : "the battle scene has gone"; !fault.empty()) {
        conclude(fault);
        co_return;
    }
    for (std::size_t i = 0; i < record.actions.size(); ++i) {
        bool settled = false;
        // settle reports through this flag, which stays alive in the coroutine's frame while
        // settle is awaited. It remains false on a timeout or a lost manager.
        co_await settle(settled, &record.actions[i]);
        m = battle();
        if (!m || !settled) {
            conclude("the battle stopped taking actions before action " + std::to_string(i + 1));
            co_return;
        }
        // settle also succeeds when the battle is over, so that case is told apart here: an end
        // found at i = 5 of 8 means three actions were never played.
        if (m->gameState == gameStateEnum::GameOver) {
            conclude("the battle ended after " + std::to_string(i) + " of " + std::to_string(record.actions.size()) +
                     " actions");
            co_return;
        }
        if (const std::string fault = playAction(*m, i); !fault.empty()) {
            conclude(fault);
            co_return;
        }
        showCount(i + 1);
    }
    bool settled = false;
    co_await settle(settled, nullptr);
    conclude(settled ? "" : "the battle did not come to rest after the last action");
}

void ReplayDirector::restoreOwnSide(GamePlateauManager& m) const {
    m.playerTurn = record.firstTurn;
    if (m.playWithCards) {
        m.currentCardsLeft = record.cardsAllowed;
        m.getCardsLeft();
    }
    m.dicoUnits = record.layouts[0].units;
    m.dicoCells = record.layouts[0].cells;
    m.dicoOrientation = record.layouts[0].orientations;
    m.recupPos();
}

// Does not look at gameState; takesAction adds that test.
bool ReplayDirector::atRest(const GamePlateauManager& m) {
    return m.movingCamIncremt > 12 && !m.treatingAttack && m.CaseAttaquee.empty() &&
           m.nombreDeCoupsJoues < m.nombreDeCoups;
}

bool ReplayDirector::takesAction(const GamePlateauManager& m, const ReplayAction*) const {
    return m.gameState == gameStateEnum::Playing && atRest(m);
}

engine::Task ReplayDirector::settle(bool& settled, const ReplayAction* next) {
    // The pause counts against the patience, so patience must be the longer of the two.
    const double giveUpAt = engine::Time::timeAsDouble() + patience;
    double readySince = -1;
    while (engine::Time::timeAsDouble() < giveUpAt) {
        const GamePlateauManager* m = battle();
        if (!m) break;
        if (m->gameState == gameStateEnum::GameOver) {
            settled = true;
            co_return;
        }
        const double now = engine::Time::timeAsDouble();
        // One unready frame sets this back to -1, so the pause must be unbroken: ready at 10.0,
        // unready at 10.4 and ready again at 10.5 settles at about 11.1 with a pause of 0.6.
        readySince = takesAction(*m, next) ? (readySince < 0 ? now : readySince) : -1;
        if (readySince >= 0 && now - readySince >= pause) {
            settled = true;
            co_return;
        }
        co_await engine::nextFrame();
    }
}

std::string ReplayDirector::playAction(GamePlateauManager& m, std::size_t index) {
    const ReplayAction& action = record.actions[index];
    const std::string which = "action " + std::to_string(index + 1);
    // A turn that has drifted from the record stops the playback before the action reaches the
    // battle.
    if (action.side != m.playerTurn)
        return which + " is " + sideName(action.side) + "'s, but the turn is " + sideName(m.playerTurn) + "'s";
    return giveAction(m, action, which);
}

void ReplayDirector::showCount(std::size_t played) {
    if (banner) banner->text = "Replay  " + std::to_string(played) + " / " + std::to_string(record.actions.size());
}

void ReplayDirector::conclude(const std::string& fault) {
    const GamePlateauManager* m = battle();
    // Without a manager the record is compared with an empty result, so its differences are added
    // to the fault.
    const ReplayResult played = m ? ReplayCheck::resultOf(*m) : ReplayResult{};
    std::string differences = fault;
    if (const std::string more = ReplayCheck::differences(record.result, played); !more.empty())
        differences += (differences.empty() ? "" : "; ") + more;
    verdict_ = std::optional<bool>(differences.empty());
    if (preferences) preferences->restore();
    if (differences.empty())
        spdlog::info("Replay ended: winner {}, matches the record", played.winner);
    else
        spdlog::warn("Replay ended: winner {}, differs from the record: {}", played.winner, differences);
    if (quitWhenDone) invoke("quit", kLingerSeconds);
}
