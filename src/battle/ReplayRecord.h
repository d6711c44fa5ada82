#pragma once
// One battle as a replay holds it: how it was set up, every action in the order it was taken,
// and the state it ended in, against which a playback is checked.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "battle/BattleTypes.h"
#include "battle/LayoutCodec.h"

struct ReplayAction {
    playerTurnEnum side = playerTurnEnum::playerOne;
    std::string cell;  // as it arrived, before any renaming
    int card = -1;     // -1: a plain shot
    std::array<int, 3> values{0, 0, 0};
    bool operator==(const ReplayAction&) const = default;
};

// What a battle left on the boards, by side: the units destroyed and the cells fired at.
struct ReplayResult {
    std::string winner = "none";  // "playerOne", "playerTwo" or "none" for a battle left unfinished
    std::array<std::vector<std::string>, 2> destroyedUnits;
    std::array<std::vector<std::string>, 2> attackedCells;  // on each side's own board
    bool operator==(const ReplayResult&) const = default;
};

struct ReplayRecord {
    static constexpr int kVersion = 1;
    static constexpr std::size_t kMaxActions = 4096;

    std::string mode = "solo";  // or "local"
    int level = 0;              // the computer's level, solo only
    bool cards = false;
    int cardsAllowed = 0;  // the cards player one may play in this battle
    std::uint32_t seed = 0;
    std::array<LayoutStrings, 2> layouts;  // by side, as named on the recording device
    playerTurnEnum firstTurn = playerTurnEnum::playerOne;
    std::vector<ReplayAction> actions;
    bool finished = false;  // false: left before its end, the result is the state it was left in
    ReplayResult result;
};

constexpr const char* sideName(playerTurnEnum side) {
    return side == playerTurnEnum::playerOne ? "playerOne" : "playerTwo";
}
constexpr std::size_t sideIndex(playerTurnEnum side) { return side == playerTurnEnum::playerOne ? 0 : 1; }
