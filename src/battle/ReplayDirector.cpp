#include "battle/ReplayDirector.h"

#include <spdlog/spdlog.h>

#include "battle/LayoutCodec.h"
#include "battle/ReplayCheck.h"
#include "battle/kwCase.h"
#include "battle/kwUnits.h"
#include "battle/plateau.h"
#include "platform/core/Time.h"
#include "platform/engine/Engine.h"

namespace {

// The restore of player one's layout moves its units in and lets them settle.
constexpr double kLayoutSettles = 1.5;
// The battle scene's own start hooks run first.
constexpr double kSceneStarts = 0.3;
// Left to the end of the battle on screen before a playback that was told to quit does.
constexpr double kLingerSeconds = 2.0;

}  // namespace

void ReplayDirector::awake() {
    bindInvokable("quit", [] { engine::Engine::current().requestQuit(); });
}

void ReplayDirector::start() {
    verdict_ = std::optional<bool>();
    startCoroutine(play());
}

void ReplayDirector::onDestroy() {
    if (preferences) preferences->restore();
}

engine::Task ReplayDirector::play() {
    co_await engine::wait(kSceneStarts);
    plateau* m = plateau::Instance.get();
    if (!m) {
        conclude("the battle scene has no battle manager");
        co_return;
    }
    showCount(0);
    placeLayouts(*m);
    co_await engine::wait(kLayoutSettles);
    if (!plateau::Instance || !plateau::Instance->startPlacedBattle()) {
        conclude("player one's recorded layout does not stand on the board");
        co_return;
    }
    for (std::size_t i = 0; i < record.actions.size(); ++i) {
        bool settled = false;
        co_await settle(settled);
        m = plateau::Instance.get();
        if (!m || !settled) {
            conclude("the battle stopped taking actions before action " + std::to_string(i + 1));
            co_return;
        }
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
    co_await settle(settled);
    conclude(settled ? "" : "the battle did not come to rest after the last action");
}

// Player one's layout is restored as a saved one is; the computer's units are set down as the
// computer sets them.
void ReplayDirector::placeLayouts(plateau& m) const {
    m.playerTurn = record.firstTurn;
    if (m.playWithCards) {
        m.currentCardsLeft = record.cardsAllowed;
        m.getCardsLeft();
    }
    m.dicoUnits = record.layouts[0].units;
    m.dicoCells = record.layouts[0].cells;
    m.dicoOrientation = record.layouts[0].orientations;
    m.recupPos();
    for (const LayoutEntry& entry : LayoutCodec::decode(record.layouts[1])) {
        kwUnits* unit = m.findUnit(entry.unit);
        if (unit && m.findCell(entry.cell))
            m.placeComputerUnit(*unit, entry.cell, entry.left);
        else
            spdlog::warn("The replay places {} on {}, which this battle does not have", entry.unit, entry.cell);
    }
}

bool ReplayDirector::takesAction(const plateau& m) {
    return m.gameState == gameStateEnum::Playing && m.movingCamIncremt > 12 && !m.treatingAttack &&
           m.CaseAttaquee.empty() && m.nombreDeCoupsJoues < m.nombreDeCoups;
}

engine::Task ReplayDirector::settle(bool& settled) {
    const double giveUpAt = engine::Time::timeAsDouble() + patience;
    double readySince = -1;
    while (engine::Time::timeAsDouble() < giveUpAt) {
        const plateau* m = plateau::Instance.get();
        if (!m) break;
        if (m->gameState == gameStateEnum::GameOver) {
            settled = true;
            co_return;
        }
        const double now = engine::Time::timeAsDouble();
        readySince = takesAction(*m) ? (readySince < 0 ? now : readySince) : -1;
        if (readySince >= 0 && now - readySince >= pause) {
            settled = true;
            co_return;
        }
        co_await engine::nextFrame();
    }
}

std::string ReplayDirector::playAction(plateau& m, std::size_t index) {
    const ReplayAction& action = record.actions[index];
    const std::string which = "action " + std::to_string(index + 1);
    if (action.side != m.playerTurn)
        return which + " is " + sideName(action.side) + "'s, but the turn is " + sideName(m.playerTurn) + "'s";
    kwCase* cell = m.findCell(action.cell);
    if (!cell) return which + " fires at " + action.cell + ", which this battle does not have";
    // Each side fires at the other's board: player two's cells are those of the second board.
    if (cell->joueur2 != (action.side == playerTurnEnum::playerOne))
        return which + " fires at " + action.cell + ", on its own side's board";
    // A card stays armed over the shots it gives (the salvo): it is selected, and counted, once.
    if (action.card >= 0 && m.playedCardId != action.card) {
        if (action.side == playerTurnEnum::playerOne)
            m.playCardJ1(action.card);
        else
            m.playCardJ2(action.card);
    }
    m.playedCardId = action.card;
    m.playAction(cell->gameObject(), action.values);
    return "";
}

void ReplayDirector::showCount(std::size_t played) {
    if (banner) banner->text = "Replay  " + std::to_string(played) + " / " + std::to_string(record.actions.size());
}

void ReplayDirector::conclude(const std::string& fault) {
    const plateau* m = plateau::Instance.get();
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
