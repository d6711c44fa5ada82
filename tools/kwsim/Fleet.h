#pragma once
// The computer's units as a board of cells, for the reference strategies: which cells each unit
// covers and what a shot at a cell does. Cells are indexed (row - 1) * 9 + (column - 1).
#include <string>
#include <vector>

struct FleetUnit {
    std::string name;
    std::vector<int> cells;
    int hits = 0;
    bool destroyed() const { return hits >= static_cast<int>(cells.size()); }
};

enum class FleetShot { Miss, Hit, Destroyed };

class Fleet {
public:
    static constexpr int kSide = 9;
    static constexpr int kCells = kSide * kSide;

    explicit Fleet(std::vector<FleetUnit> units);

    // A cell fired at twice, or off the board, is refused with std::invalid_argument: a strategy
    // that does so is broken, and its count would be wrong.
    FleetShot fire(int cell);
    bool allDestroyed() const;
    // The unit covering a cell, or nullptr.
    const FleetUnit* unitAt(int cell) const;
    const std::vector<FleetUnit>& units() const { return units_; }
    int shots() const { return shots_; }

private:
    std::vector<FleetUnit> units_;
    std::vector<int> owner_;  // unit index per cell, -1 for water
    std::vector<bool> fired_;
    int shots_ = 0;
};
