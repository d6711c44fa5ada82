/*
 * Feeds a recorded battle to a plateau one step at a time. The recorded layouts are set down
 * first, then the battle is started on them, and after that each action becomes a card selection,
 * when one is needed, followed by a shot at the named cell. Starting a battle and giving an action
 * both answer with an empty string when they succeed and with a readable reason when they do not.
 */
#include "battle/ReplaySoloDirector.h"

#include <spdlog/spdlog.h>

#include "battle/LayoutCodec.h"
#include "battle/kwCase.h"
#include "battle/kwUnits.h"
#include "battle/plateau.h"

GamePlateauManager* ReplaySoloDirector::battle() const { return plateau::Instance.get(); }

void ReplaySoloDirector::placeLayouts(GamePlateauManager& manager) {
    auto& m = static_cast<plateau&>(manager);
    restoreOwnSide(m);
    // An entry whose unit or cell is not found is skipped with a warning, and the remaining
    // entries are still placed.
    for (const LayoutEntry& entry : LayoutCodec::decode(record.layouts[1])) {
        kwUnits* unit = m.findUnit(entry.unit);
        if (unit && m.findCell(entry.cell))
            m.placeComputerUnit(*unit, entry.cell, entry.left);
        else
            spdlog::warn("The replay places {} on {}, which this battle does not have", entry.unit, entry.cell);
    }
}

std::string ReplaySoloDirector::startBattle(GamePlateauManager& m) {
    return static_cast<plateau&>(m).startPlacedBattle() ? ""
                                                        : "player one's recorded layout does not stand on the board";
}

std::string ReplaySoloDirector::giveAction(GamePlateauManager& manager, const ReplayAction& action,
                                           const std::string& which) {
    auto& m = static_cast<plateau&>(manager);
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
    // Written for plain shots too: -1 replaces the card armed by an earlier action, so the same
    // card coming later is selected again.
    m.playedCardId = action.card;
    m.playAction(cell->gameObject(), action.values);
    return "";
}
