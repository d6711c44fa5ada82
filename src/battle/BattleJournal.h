#pragma once
// The record of the battle being played in this engine, written as a replay file: the seed, both
// layouts and every action in the fields the devices exchange. The battle managers report to it
// through these calls, which do nothing while no journal is open.
#include <string>

#include "battle/BattleTypes.h"

class BattleJournal {
public:
    // A side's placement in the saved-layout form ("|"-joined units, cells and orientations), as
    // named on this device's boards.
    static void recordLayout(playerTurnEnum side, const std::string& units, const std::string& cells,
                             const std::string& orientation);
    // Who fires first, from this device's point of view.
    static void recordFirstTurn(playerTurnEnum side);
    // One action as it arrived, before any renaming of its cell: the side that acts, the cell,
    // the card (-1 for none) and the three shared values.
    static void recordAction(playerTurnEnum side, const std::string& tile, int card, int rndm1, int rndm2, int rndm3);
};
