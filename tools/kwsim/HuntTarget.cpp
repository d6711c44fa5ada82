/*
 * Follows up hits through a stack of neighbouring cells and draws at random once it is empty. The
 * stack may hold duplicates or cells fired at since, so nextShot discards those no longer in
 * cells_.
 */
#include "HuntTarget.h"

#include "Fleet.h"

int HuntTarget::nextShot() {
    while (!targets_.empty()) {
        const int cell = targets_.back();
        targets_.pop_back();
        if (cells_.contains(cell)) return cell;
    }
    return cells_.draw();
}

void HuntTarget::observe(int cell, FleetShot outcome, const std::vector<int>&) {
    cells_.remove(cell);
    if (outcome == FleetShot::Miss) return;
    // The edge tests stop a neighbour from wrapping into another row: cell 8 (row 0, column 8)
    // adds only 17 and 7.
    const int row = cell / Fleet::kSide;
    const int col = cell % Fleet::kSide;
    if (row > 0) targets_.push_back(cell - Fleet::kSide);
    if (row < Fleet::kSide - 1) targets_.push_back(cell + Fleet::kSide);
    if (col > 0) targets_.push_back(cell - 1);
    if (col < Fleet::kSide - 1) targets_.push_back(cell + 1);
}
