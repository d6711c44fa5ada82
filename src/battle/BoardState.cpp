/*
 * Keeps cells and units in step: each cell holds its unit's index, and each unit lists its cells.
 * Units are only appended, so indices stay valid.
 */
#include "battle/BoardState.h"

#include <algorithm>

// A negative side becomes 0, a board without cells.
BoardState::BoardState(int side) : side_(side > 0 ? side : 0), cells_(static_cast<std::size_t>(side_ * side_)) {}

int BoardState::index(int row, int col) const {
    if (row < 1 || row > side_ || col < 1 || col > side_) return -1;
    // With side 9, row 2 and column 3 give 1 * 9 + 2 = 11.
    return (row - 1) * side_ + (col - 1);
}

bool BoardState::place(const std::string& name, const std::vector<int>& cells) {
    // Sorting puts duplicates next to each other for the check below.
    std::vector<int> sorted = cells;
    std::sort(sorted.begin(), sorted.end());
    if (sorted.empty() || std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end()) return false;
    // All cells are checked before the first change, so a refusal leaves the board untouched.
    for (int c : sorted)
        if (!onBoard(c) || cell(c).occupied) return false;
    const int u = addUnit(name, static_cast<int>(sorted.size()), 0, false);
    for (int c : sorted) markCell(c, u);
    return true;
}

int BoardState::addUnit(const std::string& name, int size, int hits, bool destroyed) {
    units_.push_back(BoardUnit{name, size, hits, destroyed, {}});
    return static_cast<int>(units_.size()) - 1;
}

void BoardState::markCell(int index, int u) {
    BoardCell& c = cell(index);
    c.occupied = true;
    c.unit = u;
    if (u >= 0) unit(u).cells.push_back(index);
}

int BoardState::findUnit(const std::string& name) const {
    const auto it = std::find_if(units_.begin(), units_.end(), [&name](const BoardUnit& u) { return u.name == name; });
    return it == units_.end() ? -1 : static_cast<int>(it - units_.begin());
}

bool BoardState::allDestroyed() const {
    return std::all_of(units_.begin(), units_.end(), [](const BoardUnit& u) { return u.destroyed; });
}

int BoardState::unitsLeft() const {
    return static_cast<int>(
        std::count_if(units_.begin(), units_.end(), [](const BoardUnit& u) { return !u.destroyed; }));
}
