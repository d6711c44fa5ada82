// The three layout strings: both directions, and what a damaged or hand-edited layout keeps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/LayoutCodec.h"

namespace {

// The sizes are cell counts. The board knows player one's names alone, which is why TANK_2d and
// JEEP_1d count as unknown below.
LayoutBoard playerOnesBoard() {
    LayoutBoard board;
    board.unitSizes = {{"TANK_1d", 3}, {"RL_1d", 3}, {"VTB_1d", 2}, {"TRUCK_1d", 2}, {"CANNON_1d", 5}, {"VBL_1d", 1}};
    return board;
}

// Keeps the order of reading.placed, so a comparison checks the order as well as the names.
std::vector<std::string> placedUnits(const LayoutReading& reading) {
    std::vector<std::string> names;
    for (const LayoutPlacement& p : reading.placed) names.push_back(p.entry.unit);
    return names;
}

TEST(LayoutCodec, AFullLayoutGoesToStringsAndBack) {
    const std::vector<LayoutEntry> entries = {{"TANK_1d", "R2C2", true},   {"RL_1d", "R2C6", false},
                                              {"VTB_1d", "R5C1", true},    {"TRUCK_1d", "R9C3", false},
                                              {"CANNON_1d", "R6C7", true}, {"VBL_1d", "R8C9", false}};
    const LayoutStrings strings = LayoutCodec::encode(entries);
    EXPECT_EQ(strings.units, "TANK_1d|RL_1d|VTB_1d|TRUCK_1d|CANNON_1d|VBL_1d");
    EXPECT_EQ(strings.cells, "R2C2|R2C6|R5C1|R9C3|R6C7|R8C9");
    EXPECT_EQ(strings.orientations, "1|0|1|0|1|0");
    EXPECT_EQ(LayoutCodec::decode(strings), entries);
    const LayoutReading reading = LayoutCodec::read(strings, playerOnesBoard());
    EXPECT_EQ(reading.placed.size(), 6u);
    EXPECT_EQ(reading.skipped(), 0);
    EXPECT_EQ(reading.summary(), "");
    // Entry 4 is the cannon, saved at R6C7; its footprint reaches one row up and one column left
    // of the saved cell.
    EXPECT_EQ(reading.placed[4].footprint.avantGa, "R5C6") << "the cannon's crossbar";
    const BoardState board = LayoutCodec::toBoard(reading, playerOnesBoard());
    EXPECT_EQ(board.units().size(), 6u);
    // Cells are numbered row by row from zero, nine to a row: (row - 1) * 9 + (column - 1). R5C6
    // gives 36 + 5 = 41, R6C7 gives 45 + 6 = 51 and R7C7 gives 54 + 6 = 60.
    EXPECT_EQ(board.units()[4].cells, (std::vector<int>{41, 42, 43, 51, 60})) << "R5C6-R5C8, R6C7, R7C7";
    EXPECT_EQ(LayoutCodec::encode({}), (LayoutStrings{"", "", ""}));
    EXPECT_TRUE(LayoutCodec::decode({"", "", ""}).empty());
}

TEST(LayoutCodec, ADamagedLayoutKeepsWhatCanStandAndCountsTheRest) {
    struct Case {
        const char* what;
        LayoutStrings strings;
        std::vector<std::string> placed;
        int incomplete, unknown, misfit;
    };
    // The three lists are matched by position. A position that one list does not reach is
    // incomplete; one with an unreadable or unlisted unit or cell is unknown; one that is readable
    // but cannot stand on the board is a misfit. In the garbage case "|||" splits into four empty
    // units, "abc" into one cell and "x|y" into two orientations, so the first position is unknown
    // and the other three are incomplete. When two units clash, or one is named twice, the earlier
    // entry stays.
    const Case cases[] = {
        {"more cells than units", {"TANK_1d|RL_1d", "R2C2|R2C6|R5C1", "1|0|1"}, {"TANK_1d", "RL_1d"}, 1, 0, 0},
        {"fewer orientations", {"TANK_1d|RL_1d|VBL_1d", "R2C2|R2C6|R8C9", "1|0"}, {"TANK_1d", "RL_1d"}, 1, 0, 0},
        {"unknown unit", {"TANK_1d|JEEP_1d|RL_1d", "R2C2|R4C4|R2C6", "1|0|0"}, {"TANK_1d", "RL_1d"}, 0, 1, 0},
        {"player two's unit", {"TANK_2d|RL_1d", "R2C2|R2C6", "1|0"}, {"RL_1d"}, 0, 1, 0},
        {"cell off the board", {"TANK_1d|RL_1d", "R2C2|R12C6", "1|0"}, {"TANK_1d"}, 0, 1, 0},
        {"cell of the other board", {"TANK_1d|RL_1d", "K2C2|K5Q5", "1|0"}, {}, 0, 2, 0},
        {"not a cell name", {"TANK_1d|RL_1d|VBL_1d", "R02C2|R2C6x|R0C1", "1|0|0"}, {}, 0, 3, 0},
        {"empty fields", {"TANK_1d||RL_1d", "R2C2|R4C4|", "1||0"}, {"TANK_1d"}, 0, 2, 0},
        {"garbage", {"|||", "abc", "x|y"}, {}, 3, 1, 0},
        {"footprint off the board", {"TANK_1d|RL_1d", "R1C5|R2C6", "1|0"}, {"RL_1d"}, 0, 0, 1},
        {"overlapping units", {"TANK_1d|RL_1d", "R5C5|R4C5", "1|0"}, {"TANK_1d"}, 0, 0, 1},
        {"a unit twice", {"TANK_1d|TANK_1d", "R2C2|R7C7", "1|0"}, {"TANK_1d"}, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const LayoutReading reading = LayoutCodec::read(c.strings, playerOnesBoard());
        EXPECT_FALSE(reading.refused);
        EXPECT_EQ(placedUnits(reading), c.placed);
        EXPECT_EQ(reading.incomplete, c.incomplete);
        EXPECT_EQ(reading.unknown, c.unknown);
        EXPECT_EQ(reading.misfit, c.misfit);
        // Each case drops something, so the summary must not be empty as it is for a full layout.
        EXPECT_NE(reading.summary(), "");
    }
}

TEST(LayoutCodec, AListBeyondTheBoundIsRefusedWhole) {
    // The name takes 6 characters and bars fill the rest, so the list is exactly kMaxLength long,
    // the greatest length still read.
    const std::string atBound = "VBL_1d" + std::string(LayoutCodec::kMaxLength - 6, '|');
    const LayoutReading kept = LayoutCodec::read({atBound, "R8C9", "0"}, playerOnesBoard());
    EXPECT_FALSE(kept.refused);
    EXPECT_EQ(placedUnits(kept), (std::vector<std::string>{"VBL_1d"}));

    const std::string huge(10'000'000, '|');  // a damaged save: it must neither freeze nor flood the log
    // One character over in a single list, then all three lists far over, then the orientations
    // alone: one list too long is enough to refuse the layout.
    for (const LayoutStrings& strings : {LayoutStrings{atBound + "|", "R8C9", "0"}, LayoutStrings{huge, huge, huge},
                                         LayoutStrings{"VBL_1d", "R8C9", huge}}) {
        const LayoutReading reading = LayoutCodec::read(strings, playerOnesBoard());
        EXPECT_TRUE(reading.refused);
        EXPECT_TRUE(reading.placed.empty());
        EXPECT_EQ(reading.summary(), "Saved layout refused: a list is longer than 1024 characters");
        // decode() keeps the same bound, but returns a plain list, so a refusal shows there as an
        // empty one.
        EXPECT_TRUE(LayoutCodec::decode(strings).empty());
    }
}

}  // namespace
