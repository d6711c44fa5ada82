// The plain rules of an attack: shots, strikes and reveals on a board, the shots counted, the
// end of the match, and two devices that stay equal under the same actions.
#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "battle/LayoutCodec.h"
#include "battle/ShotResolver.h"

namespace {

constexpr playerTurnEnum kOne = playerTurnEnum::playerOne;
constexpr playerTurnEnum kTwo = playerTurnEnum::playerTwo;

// Player two's board: a tank on row 1, columns 1 to 3 (cells 0, 1, 2) and a one-cell unit on
// cell 40; player one keeps a one-cell unit so the match is not over before it starts.
ShotResolver smallMatch() {
    BoardState one, two;
    EXPECT_TRUE(one.place("VBL_1d", {80}));
    EXPECT_TRUE(two.place("TANK_2d", {0, 1, 2}));
    EXPECT_TRUE(two.place("VBL_2d", {40}));
    return ShotResolver(one, two);
}

TEST(ShotResolver, APlainShotHitsMissesDestroysAndEndsTheMatch) {
    struct Step {
        int cell;
        ShotResult result;
        int unit;
        int counted;
        bool matchOver;
    };
    const Step steps[] = {
        {10, ShotResult::Miss, -1, 1, false},    {0, ShotResult::Hit, 0, 1, false},
        {0, ShotResult::Void, -1, 1, false},     {10, ShotResult::Void, -1, 1, false},
        {-1, ShotResult::Void, -1, 1, false},    {81, ShotResult::Void, -1, 1, false},
        {1, ShotResult::Hit, 0, 1, false},       {2, ShotResult::Destroyed, 0, 1, false},
        {40, ShotResult::Destroyed, 1, 1, true},
    };
    ShotResolver rules = smallMatch();
    for (const Step& s : steps) {
        SCOPED_TRACE(s.cell);
        const ShotOutcome out = rules.shoot(kTwo, s.cell);
        EXPECT_EQ(out.result, s.result);
        EXPECT_EQ(out.unit, s.unit);
        EXPECT_EQ(rules.shots().counted, s.counted);
        EXPECT_EQ(out.matchOver, s.matchOver);
    }
    const BoardState& board = rules.board(kTwo);
    EXPECT_EQ(board.units()[0].hits, 3);
    EXPECT_TRUE(board.units()[0].destroyed);
    EXPECT_EQ(board.unitsLeft(), 0);
    EXPECT_TRUE(rules.lost(kTwo));
    EXPECT_FALSE(rules.lost(kOne));
    EXPECT_TRUE(rules.shots().spent());
    EXPECT_EQ(rules.board(kOne), smallMatch().board(kOne)) << "only the board under fire changes";
}

TEST(ShotResolver, AStrikeCountsEveryFreshTargetAndSkipsCellsFiredAtAlready) {
    ShotResolver rules = smallMatch();
    rules.shoot(kTwo, 1);
    rules.newTurn(0);
    const auto outs = rules.strike(kTwo, {0, 1, 2, 3, 99});
    ASSERT_EQ(outs.size(), 5u);
    EXPECT_EQ(outs[0].result, ShotResult::Hit);
    EXPECT_EQ(outs[1].result, ShotResult::Void);
    EXPECT_EQ(outs[2].result, ShotResult::Destroyed);
    EXPECT_EQ(outs[3].result, ShotResult::Miss);
    EXPECT_EQ(outs[4].result, ShotResult::Void);
    EXPECT_EQ(rules.shots().counted, 3) << "hits count too, void targets do not";
    EXPECT_FALSE(outs[2].matchOver);
}

TEST(ShotResolver, ARevealShowsCellsWithoutDamageAndCountsOneShot) {
    ShotResolver rules = smallMatch();
    const RevealOutcome out = rules.reveal(kTwo, {0, 1, 9, 40, -3});
    EXPECT_EQ(out.cells, (std::vector<int>{0, 1, 9, 40}));
    EXPECT_EQ(out.units, (std::vector<int>{0, 1})) << "each unit once";
    EXPECT_EQ(rules.shots().counted, 1);
    const BoardState& board = rules.board(kTwo);
    EXPECT_TRUE(board.cell(9).revealed);
    EXPECT_FALSE(board.cell(9).attacked);
    EXPECT_EQ(board.units()[0].hits, 0);
    EXPECT_FALSE(rules.matchOver());
}

TEST(ShotResolver, TheShotsAllowedAndANewTurn) {
    ShotResolver rules = smallMatch();
    rules.allow(3);
    rules.shoot(kTwo, 10);
    rules.shoot(kTwo, 11);
    EXPECT_FALSE(rules.shots().spent());
    rules.shoot(kTwo, 12);
    EXPECT_TRUE(rules.shots().spent());
    rules.newTurn();
    EXPECT_EQ(rules.shots(), (ShotCount{1, 0}));
}

TEST(BoardStateTest, APlacementOffTheBoardOrOverAUnitChangesNothing) {
    BoardState board;
    ASSERT_TRUE(board.place("TANK_1d", {3, 4, 5}));
    const BoardState before = board;
    EXPECT_FALSE(board.place("RL_1d", {5, 6, 7}));
    EXPECT_FALSE(board.place("RL_1d", {79, 80, 81}));
    EXPECT_FALSE(board.place("RL_1d", {60, 60, 61}));
    EXPECT_FALSE(board.place("RL_1d", {}));
    EXPECT_EQ(board, before);
    EXPECT_EQ(board.index(9, 9), 80);
    EXPECT_EQ(board.index(0, 1), -1);
    EXPECT_EQ(board.index(1, 10), -1);
}

// One device of a networked battle: it reads both layouts from their strings and resolves every
// action it receives on its own boards.
struct Device {
    ShotResolver rules{BoardState{}, BoardState{}};

    void load(const LayoutStrings& mine, const LayoutStrings& theirs) {
        rules = ShotResolver(boardOf(mine, "_1d"), boardOf(theirs, "_2d"));
    }
    static BoardState boardOf(const LayoutStrings& layout, const std::string& suffix) {
        LayoutBoard board;
        for (const auto& [stem, size] :
             {std::pair{"VBL", 1}, {"VTB", 2}, {"TRUCK", 2}, {"TANK", 3}, {"RL", 3}, {"CANNON", 5}})
            board.unitSizes.emplace(stem + suffix, size);
        return LayoutCodec::toBoard(LayoutCodec::read(layout, board), board);
    }
};

// A random layout of the six units, as a player might save it (some entries may not fit).
LayoutStrings randomLayout(std::mt19937& rng, const std::string& suffix) {
    std::uniform_int_distribution<int> coord(1, 9), coin(0, 1);
    std::vector<LayoutEntry> entries;
    for (const char* stem : {"TANK", "RL", "VTB", "TRUCK", "CANNON", "VBL"})
        entries.push_back(
            {stem + suffix, "R" + std::to_string(coord(rng)) + "C" + std::to_string(coord(rng)), coin(rng) == 1});
    return LayoutCodec::encode(entries);
}

// The target of a card that picks a unit: the untouched units, else those standing, indexed by
// the attacker's random value; -1 when every unit is down.
int pickedUnit(const BoardState& board, int random) {
    std::vector<int> candidates;
    for (bool untouchedOnly : {true, false}) {
        for (int u = 0; u < static_cast<int>(board.units().size()); ++u) {
            const BoardUnit& unit = board.units()[static_cast<std::size_t>(u)];
            if (untouchedOnly ? unit.hits == 0 : !unit.destroyed) candidates.push_back(u);
        }
        if (!candidates.empty()) break;
    }
    if (candidates.empty()) return -1;
    return candidates[static_cast<std::size_t>(random) % candidates.size()];
}

// One action as it travels between devices: a kind, a cell and three random values; each device
// turns it into targets on its own boards.
void play(Device& d, playerTurnEnum underFire, int kind, int cell, const std::array<int, 3>& random) {
    const BoardState& board = d.rules.board(underFire);
    const int row = cell / 9, col = cell % 9;
    switch (kind) {
    case 0: d.rules.shoot(underFire, cell); break;
    case 1: {  // a strike along the row
        std::vector<int> cells;
        for (int c = 8; c >= 0; c -= 2) cells.push_back(row * 9 + c);
        d.rules.strike(underFire, cells);
        break;
    }
    case 2: {  // a bomb on the cell and its neighbours
        std::vector<int> cells{cell};
        for (const auto& [dr, dc] : {std::pair{1, 0}, {-1, 0}, {0, -1}, {0, 1}})
            if (board.index(row + dr + 1, col + dc + 1) >= 0) cells.push_back(board.index(row + dr + 1, col + dc + 1));
        d.rules.strike(underFire, cells);
        break;
    }
    case 3: {  // a missile on every cell of a unit the random value picks
        const int unit = pickedUnit(board, random[0]);
        if (unit >= 0) d.rules.strike(underFire, board.units()[static_cast<std::size_t>(unit)].cells);
        break;
    }
    default: {  // a drone revealing the unit the random value picks
        const int unit = pickedUnit(board, random[1]);
        d.rules.reveal(underFire, unit >= 0 ? board.units()[static_cast<std::size_t>(unit)].cells : std::vector<int>{});
        break;
    }
    }
}

TEST(ShotResolver, TwoDevicesFedTheSameActionsKeepEqualBoards) {
    for (unsigned seed : {1u, 7u, 42u, 2024u}) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        Device a, b;
        do {  // a layout where nothing fits would end the match before it starts
            const LayoutStrings host = randomLayout(rng, "_1d"), guest = randomLayout(rng, "_2d");
            a.load(host, guest);
            b.load(host, guest);
        } while (a.rules.matchOver());
        ASSERT_EQ(a.rules, b.rules);
        const ShotResolver start = a.rules;
        std::uniform_int_distribution<int> kind(0, 4), cell(0, 80), value(0, 1000);
        playerTurnEnum underFire = kTwo;
        for (int action = 0; action < 300 && !a.rules.matchOver(); ++action) {
            SCOPED_TRACE(action);
            const int k = kind(rng), c = cell(rng);
            const std::array<int, 3> random{value(rng), value(rng), value(rng)};
            play(a, underFire, k, c, random);
            play(b, underFire, k, c, random);
            ASSERT_EQ(a.rules, b.rules);
            if (a.rules.shots().spent()) {
                underFire = underFire == kOne ? kTwo : kOne;
                a.rules.newTurn();
                b.rules.newTurn();
            }
        }
        EXPECT_NE(a.rules.board(kTwo), start.board(kTwo));
        EXPECT_NE(a.rules.board(kOne), start.board(kOne));
    }
}

}  // namespace
