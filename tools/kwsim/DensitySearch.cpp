/*
 * Scores cells by the unit placements still possible and shoots at one of the highest. cells_
 * holds what past shots showed and standing_ the sizes still to find; nextShot rebuilds the score
 * from both on each call. Each shot must go through observe before the next is asked for, or the
 * same cell may come up again.
 */
#include "DensitySearch.h"

#include <algorithm>

#include "battle/Footprint.h"

namespace {
// A placement through one hit outweighs every placement through none.
constexpr long kHitWeight = 1000;
}  // namespace

DensitySearch::DensitySearch(unsigned seed, std::vector<int> unitSizes) : standing_(std::move(unitSizes)), rng_(seed) {
    cells_.fill(Cell::Unknown);
}

void DensitySearch::addPlacements(int size, std::array<long, Fleet::kCells>& score) const {
    std::vector<int> covered;
    for (const bool left : {false, true})
        for (int row = 0; row < Fleet::kSide; ++row)
            for (int col = 0; col < Fleet::kSide; ++col) {
                covered.clear();
                long hits = 0;
                // A step off the board or onto a Miss or Sunk cell ends the loop early, leaving
                // covered short, so the size check below drops the placement.
                for (const Footprint::Step step : Footprint::steps(size, left)) {
                    const int r = row + step.dRow, c = col + step.dCol;
                    if (r < 0 || r >= Fleet::kSide || c < 0 || c >= Fleet::kSide) break;
                    const int cell = r * Fleet::kSide + c;
                    const Cell state = cells_[static_cast<std::size_t>(cell)];
                    if (state == Cell::Miss || state == Cell::Sunk) break;
                    hits += state == Cell::Hit ? 1 : 0;
                    covered.push_back(cell);
                }
                if (covered.size() != Footprint::steps(size, left).size()) continue;
                // A placement over two hits adds 2001 to each covered cell, one over none adds 1.
                // Hit cells gain too, but nextShot passes over them.
                for (int cell : covered) score[static_cast<std::size_t>(cell)] += 1 + kHitWeight * hits;
            }
}

int DensitySearch::nextShot() {
    std::array<long, Fleet::kCells> score{};
    for (int size : standing_) addPlacements(size, score);
    std::vector<int> best;
    // Starting below zero lets cells with score 0 in, so a shot is found even when no placement
    // fits.
    long top = -1;
    for (int cell = 0; cell < Fleet::kCells; ++cell) {
        if (cells_[static_cast<std::size_t>(cell)] != Cell::Unknown) continue;
        const long s = score[static_cast<std::size_t>(cell)];
        if (s > top) best.clear();
        if (s >= top) best.push_back(cell);
        top = std::max(top, s);
    }
    if (best.empty()) return -1;
    std::uniform_int_distribution<std::size_t> pick(0, best.size() - 1);
    return best[pick(rng_)];
}

void DensitySearch::observe(int cell, FleetShot outcome, const std::vector<int>& destroyed) {
    cells_[static_cast<std::size_t>(cell)] = outcome == FleetShot::Miss ? Cell::Miss : Cell::Hit;
    if (outcome != FleetShot::Destroyed) return;
    for (int c : destroyed) cells_[static_cast<std::size_t>(c)] = Cell::Sunk;
    // One entry goes, not all of that size: {3, 3, 2} becomes {3, 2} after a unit of 3.
    const auto size = std::find(standing_.begin(), standing_.end(), static_cast<int>(destroyed.size()));
    if (size != standing_.end()) standing_.erase(size);
}
