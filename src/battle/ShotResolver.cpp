/*
 * Applies shots and reveals to two plain boards while counting the shots of the turn. Plain shots
 * and card strikes share one routine and differ only in whether a hit is counted. The count never
 * blocks a shot here: the caller reads it to decide when the turn is over.
 */
#include "battle/ShotResolver.h"

#include <algorithm>
#include <utility>

ShotResolver::ShotResolver(BoardState playerOnesBoard, BoardState playerTwosBoard, ShotCount shots)
    : playerOne_(std::move(playerOnesBoard)), playerTwo_(std::move(playerTwosBoard)), shots_(shots) {}

const BoardState& ShotResolver::board(playerTurnEnum owner) const {
    return owner == playerTurnEnum::playerOne ? playerOne_ : playerTwo_;
}

BoardState& ShotResolver::boardOf(playerTurnEnum owner) {
    return owner == playerTurnEnum::playerOne ? playerOne_ : playerTwo_;
}

ShotOutcome ShotResolver::shoot(playerTurnEnum underFire, int cell) { return fire(boardOf(underFire), cell, false); }

std::vector<ShotOutcome> ShotResolver::strike(playerTurnEnum underFire, const std::vector<int>& cells) {
    std::vector<ShotOutcome> outcomes;
    outcomes.reserve(cells.size());
    // Targets resolve in order, so a cell listed twice is void the second time.
    for (int cell : cells) outcomes.push_back(fire(boardOf(underFire), cell, true));
    return outcomes;
}

ShotOutcome ShotResolver::fire(BoardState& board, int cell, bool countsAlways) {
    ShotOutcome out;
    out.cell = cell;
    // The bounds test comes first because the cell is looked up by its index. The outcome keeps
    // its default Void result, but still reports whether the match is over.
    if (!board.onBoard(cell) || board.cell(cell).attacked) {
        out.matchOver = matchOver();
        return out;
    }
    BoardCell& target = board.cell(cell);
    target.attacked = true;
    out.result = target.occupied ? ShotResult::Hit : ShotResult::Miss;
    out.unit = target.unit;
    if (out.result == ShotResult::Miss || countsAlways) shots_.counted += 1;
    // An occupied cell may have no known unit (-1): it stays a hit, with nothing to damage.
    if (out.unit >= 0) {
        BoardUnit& unit = board.unit(out.unit);
        unit.hits += 1;
        // Each cell counts once, so a unit of size 3 falls on its third distinct hit.
        if (!unit.destroyed && unit.hits >= unit.size) {
            unit.destroyed = true;
            out.result = ShotResult::Destroyed;
        }
    }
    out.matchOver = matchOver();
    return out;
}

RevealOutcome ShotResolver::reveal(playerTurnEnum underFire, const std::vector<int>& cells) {
    BoardState& board = boardOf(underFire);
    RevealOutcome out;
    for (int cell : cells) {
        if (!board.onBoard(cell)) continue;
        BoardCell& shown = board.cell(cell);
        shown.revealed = true;
        out.cells.push_back(cell);
        if (shown.unit >= 0 && std::find(out.units.begin(), out.units.end(), shown.unit) == out.units.end())
            out.units.push_back(shown.unit);
    }
    // Counted once per call, even when no cell was on the board.
    shots_.counted += 1;
    return out;
}
