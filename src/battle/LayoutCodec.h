#pragma once
// The saved layout and the network placement payload: three "|"-separated lists of unit names,
// anchor cells and orientations ("1" left, "0" right), one field per unit in the same order.
// Decoding takes outside input (a hand-edited save, another device), so it keeps only the
// entries that can stand on the board and counts what it skipped.
#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "battle/BoardState.h"
#include "battle/Footprint.h"

struct LayoutStrings {
    std::string units, cells, orientations;
    bool operator==(const LayoutStrings&) const = default;
};

struct LayoutEntry {
    std::string unit, cell;
    bool left = false;
    bool operator==(const LayoutEntry&) const = default;
};

// The board a layout is read onto: its units by name with the cells each covers, the letters
// of its cell names and its side.
struct LayoutBoard {
    std::unordered_map<std::string, int> unitSizes;
    std::string rowLetter = "R";
    std::string colLetter = "C";
    int side = 9;
};

struct LayoutPlacement {
    LayoutEntry entry;
    Footprint footprint;  // the cells beside the anchor
};

struct LayoutReading {
    std::vector<LayoutPlacement> placed;
    bool refused = false;  // a list longer than the bound: nothing is placed
    int incomplete = 0;    // fields beyond the shortest list
    int unknown = 0;       // no such unit, or no such cell on the board
    int misfit = 0;        // off the board, over a unit placed before, or a unit named again
    int skipped() const { return incomplete + unknown + misfit; }
    // One line for the log; "" when nothing was skipped or refused.
    std::string summary() const;
};

class LayoutCodec {
public:
    // A full layout of six units is under 60 characters per list; anything far longer is damage.
    static constexpr std::size_t kMaxLength = 1024;

    static LayoutStrings encode(const std::vector<LayoutEntry>& entries);
    // The entries, in order, up to the shortest list; empty when a list is longer than the bound.
    static std::vector<LayoutEntry> decode(const LayoutStrings& strings);
    // Decodes and keeps, in order, the entries that name a unit of the board, an anchor cell of
    // the board and a footprint that lies on it clear of the units kept before; a unit named
    // twice keeps its first entry.
    static LayoutReading read(const LayoutStrings& strings, const LayoutBoard& board);

    // The board the placed entries make, units in their order.
    static BoardState toBoard(const LayoutReading& reading, const LayoutBoard& board);

    static bool tooLong(const LayoutStrings& strings);
    // (row, col) of a cell name of the board; false when it is not one of its names.
    static bool parseCell(const std::string& name, const LayoutBoard& board, int& row, int& col);
};
