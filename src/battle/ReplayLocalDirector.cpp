#include "battle/ReplayLocalDirector.h"

#include <algorithm>

#include "battle/kwCase.h"
#include "battle/netplateau.h"
#include "ui/dialogs/DialogWaitingForOpp.h"

namespace {

// The record names the opponent's board as this device does (K, Q); its device sent it as its
// own board (R, C).
std::string asSent(std::string cells) {
    std::replace(cells.begin(), cells.end(), 'K', 'R');
    std::replace(cells.begin(), cells.end(), 'Q', 'C');
    return cells;
}

}  // namespace

GamePlateauManager* ReplayLocalDirector::battle() const { return netplateau::Instance.get(); }

// Without a network the boards are drawn at once and nothing is sent.
void ReplayLocalDirector::placeLayouts(GamePlateauManager& manager) {
    auto& m = static_cast<netplateau&>(manager);
    if (DialogWaitingForOpp::Instance && DialogWaitingForOpp::Instance->isVisible())
        DialogWaitingForOpp::Instance->Close();
    m.isHostLocalPlayer = false;  // the first turn is the record's, not a new draw
    m.drawPlateauWhenReady();
    restoreOwnSide(m);
}

std::string ReplayLocalDirector::startBattle(GamePlateauManager& manager) {
    auto& m = static_cast<netplateau&>(manager);
    m.demarrer();
    if (!m.localUnitsOK) return "player one's recorded layout does not stand on the board";
    const LayoutStrings& theirs = record.layouts[1];
    const std::string cells = asSent(theirs.cells);
    if (!m.admitsPlacement(theirs.units, cells, theirs.orientations))
        return "player two's recorded layout is not one the battle accepts";
    // Another match id than this battle's own: a placement of its own would be ignored.
    m.OpponentPlacementUnits(m.matchId + "-recorded", theirs.units, cells, theirs.orientations);
    return "";
}

// The other device's turn is played in the waiting state; an action waits for its side's turn,
// as the network battle holds an early one until the turn change ends.
bool ReplayLocalDirector::takesAction(const GamePlateauManager& m, const ReplayAction* next) const {
    const bool inPlay = m.gameState == gameStateEnum::Playing ||
                        (m.gameState == gameStateEnum::Waiting && m.playerTurn == playerTurnEnum::playerTwo);
    return inPlay && atRest(m) && (!next || next->side == m.playerTurn);
}

std::string ReplayLocalDirector::giveAction(GamePlateauManager& manager, const ReplayAction& action,
                                            const std::string& which) {
    auto& m = static_cast<netplateau&>(manager);
    // Both devices fire at their opponent board: every action arrives naming a cell of it.
    const kwCase* cell = m.findCell(action.cell);
    if (!cell || !cell->joueur2)
        return which + " fires at " + action.cell + ", which is not a cell of an opponent board";
    // This device's card is selected before its action is sent, and spent when it comes back.
    if (action.side == playerTurnEnum::playerOne && action.card >= 0 && m.currentCardsUsed != action.card)
        m.playCardJ1(action.card);
    m.netAttackCase(action.cell, action.card, action.values[0], action.values[1], action.values[2]);
    return "";
}
