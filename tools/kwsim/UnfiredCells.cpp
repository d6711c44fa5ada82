/*
 * Holds the unfired cells as a shrinking list. draw leaves its cell in the list, so the caller
 * must remove it or it can be drawn again.
 */
#include "UnfiredCells.h"

#include <algorithm>
#include <numeric>

#include "Fleet.h"

UnfiredCells::UnfiredCells(unsigned seed) : cells_(Fleet::kCells), rng_(seed) {
    std::iota(cells_.begin(), cells_.end(), 0);
}

bool UnfiredCells::contains(int cell) const { return std::find(cells_.begin(), cells_.end(), cell) != cells_.end(); }

void UnfiredCells::remove(int cell) { std::erase(cells_, cell); }

int UnfiredCells::draw() {
    if (cells_.empty()) return -1;
    std::uniform_int_distribution<std::size_t> pick(0, cells_.size() - 1);
    return cells_[pick(rng_)];
}
