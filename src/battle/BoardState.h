#pragma once
// One board as plain data: the side's units with their damage and, for each of the side x side
// cells, which unit covers it, whether it was fired at and whether it was revealed. The shot
// resolver works on it; two devices holding equal boards stay equal under the same actions.
#include <string>
#include <vector>

struct BoardCell {
    bool occupied = false;
    int unit = -1;  // index into the board's units; -1 when no known unit covers the cell
    bool attacked = false;
    bool revealed = false;
    bool operator==(const BoardCell&) const = default;
};

struct BoardUnit {
    std::string name;
    int size = 0;  // cells the unit covers; it is destroyed once this many are hit
    int hits = 0;
    bool destroyed = false;
    std::vector<int> cells;  // the board cells it covers, ascending
    bool operator==(const BoardUnit&) const = default;
};

class BoardState {
public:
    explicit BoardState(int side = 9);

    int side() const { return side_; }
    int cellCount() const { return side_ * side_; }
    // Row-major index of (row, col), both 1-based; -1 off the board.
    int index(int row, int col) const;
    bool onBoard(int cell) const { return cell >= 0 && cell < cellCount(); }

    // Adds a unit covering `cells` (its size is their number); nothing changes and false is
    // returned when a cell is off the board, already covered or listed twice.
    bool place(const std::string& name, const std::vector<int>& cells);
    // Adds a unit of `size` with the damage it has taken; its cells are marked with markCell.
    int addUnit(const std::string& name, int size, int hits, bool destroyed);
    // Marks a cell as covered; `unit` -1 for a cell whose occupant is unknown.
    void markCell(int cell, int unit);

    const BoardCell& cell(int index) const { return cells_[static_cast<std::size_t>(index)]; }
    BoardCell& cell(int index) { return cells_[static_cast<std::size_t>(index)]; }
    const std::vector<BoardUnit>& units() const { return units_; }
    BoardUnit& unit(int index) { return units_[static_cast<std::size_t>(index)]; }
    // The index of the named unit; -1 when absent.
    int findUnit(const std::string& name) const;
    // Every unit is destroyed (a board without units has lost already).
    bool allDestroyed() const;
    int unitsLeft() const;

    bool operator==(const BoardState&) const = default;

private:
    int side_;
    std::vector<BoardCell> cells_;
    std::vector<BoardUnit> units_;
};
