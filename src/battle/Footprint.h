#pragma once
// The cells a unit covers around its anchor cell, by role, from its kind and orientation.
// Shared by the cells' footprint test and by the restore of a saved layout.
#include <string>
#include <vector>

struct Footprint {
    // "" where the kind has no such cell, and for every role when the footprint leaves the board.
    std::string avant, apres, avantGa, avantDr;
    // Every cell the kind needs lies on the board.
    bool fits = false;

    // A unit covering `cells` cells (1, 2, 3 or 5; anything else never fits) anchored on
    // (row, col) of a board of side n; names are rowLetter + row + colLetter + col.
    static Footprint of(int cells, bool leftOriented, const std::string& rowLetter, int row,
                        const std::string& colLetter, int col, int n);

    // (row, column) steps from the anchor to each cell the kind covers, in the order anchor,
    // before, after, before-left, before-right; empty for an unknown kind.
    struct Step {
        int dRow = 0, dCol = 0;
    };
    static std::vector<Step> steps(int cells, bool leftOriented);
};
