#pragma once
// The phase a battle frame belongs to, read before the frame runs. Rule: a frame is "dialogs"
// while any battle dialog (Dialog and its subclasses: DialogIAplacing, DialogPostion,
// DialogQuitGame, DialogRecup, DialogWinLose) is visible or closing; otherwise the board's
// gameState decides: Position is "placement", Playing and Waiting are "battle", GameOver is
// "end" (the pause before the win/lose dialog shows).
#include <array>
#include <cstddef>

#include "battle/plateau.h"
#include "ui/dialogs/DialogIAplacing.h"
#include "ui/dialogs/DialogPostion.h"
#include "ui/dialogs/DialogQuitGame.h"
#include "ui/dialogs/DialogRecup.h"
#include "ui/dialogs/DialogWinLose.h"

namespace bench {

enum class BattlePhase : std::size_t { Placement, Battle, Dialogs, End };
constexpr std::size_t kPhaseCount = 4;
constexpr std::array<const char*, kPhaseCount> kPhaseNames{"placement", "battle", "dialogs", "end"};

inline bool dialogOpen() {
    const std::array<const Dialog*, 6> dialogs{Dialog::Instance.get(),        DialogIAplacing::Instance.get(),
                                               DialogPostion::Instance.get(), DialogQuitGame::Instance.get(),
                                               DialogRecup::Instance.get(),   DialogWinLose::Instance.get()};
    for (const Dialog* d : dialogs)
        if (d && (d->isVisible() || d->closing)) return true;
    return false;
}

inline BattlePhase battlePhase() {
    if (dialogOpen()) return BattlePhase::Dialogs;
    const plateau* board = plateau::Instance.get();
    if (!board || board->gameState == gameStateEnum::GameOver) return BattlePhase::End;
    if (board->gameState == gameStateEnum::Position) return BattlePhase::Placement;
    return BattlePhase::Battle;
}

}  // namespace bench
