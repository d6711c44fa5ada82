#pragma once
// The rules of an attack on plain data: a plain shot or a card's strike on the board under fire
// (void, miss, hit, destroy), a reveal, the shots counted in the turn against the shots allowed,
// and the end of the match. It holds no scene object and draws no random value, so two devices
// fed the same actions end with equal boards.
#include <vector>

#include "battle/BattleTypes.h"
#include "battle/BoardState.h"

enum class ShotResult { Void, Miss, Hit, Destroyed };

struct ShotCount {
    int allowed = 1;  // shots the side in turn may fire in this turn
    int counted = 0;  // shots counted so far in this turn
    bool spent() const { return counted >= allowed; }
    bool operator==(const ShotCount&) const = default;
};

struct ShotOutcome {
    int cell = -1;
    ShotResult result = ShotResult::Void;
    int unit = -1;  // the unit hit, index into the board's units; -1 for none or an unknown occupant
    bool matchOver = false;
    // A cell holding a unit was hit (a destroying shot is a hit too).
    bool hit() const { return result == ShotResult::Hit || result == ShotResult::Destroyed; }
};

struct RevealOutcome {
    std::vector<int> cells;  // the cells shown, in the order asked
    std::vector<int> units;  // the units standing on them, each once
};

class ShotResolver {
public:
    ShotResolver(BoardState playerOnesBoard, BoardState playerTwosBoard, ShotCount shots = {});

    // A plain shot at a cell of `underFire`'s board: a fresh miss counts one shot, a hit none
    // (the side fires again), a cell fired at already is void and counts nothing.
    ShotOutcome shoot(playerTurnEnum underFire, int cell);
    // A card's shots: every fresh target counts one shot, hit or miss; targets fired at already
    // (or off the board) are void.
    std::vector<ShotOutcome> strike(playerTurnEnum underFire, const std::vector<int>& cells);
    // Shows cells without damage; the whole reveal counts one shot.
    RevealOutcome reveal(playerTurnEnum underFire, const std::vector<int>& cells);

    // A new turn, or a card that changes the shots allowed.
    void newTurn(int allowed = 1) { shots_ = {allowed, 0}; }
    void allow(int allowed) { shots_.allowed = allowed; }
    const ShotCount& shots() const { return shots_; }

    const BoardState& board(playerTurnEnum owner) const;
    // The side has lost every unit.
    bool lost(playerTurnEnum side) const { return board(side).allDestroyed(); }
    bool matchOver() const { return lost(playerTurnEnum::playerOne) || lost(playerTurnEnum::playerTwo); }

    bool operator==(const ShotResolver&) const = default;

private:
    BoardState& boardOf(playerTurnEnum owner);
    // Fires at one cell; `countsAlways` is the card rule that counts hits too.
    ShotOutcome fire(BoardState& board, int cell, bool countsAlways);

    BoardState playerOne_;
    BoardState playerTwo_;
    ShotCount shots_;
};
