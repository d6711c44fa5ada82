#pragma once
// Probability-density search: scores each unfired cell by how many placements of the units still
// standing cover it, given the misses and the destroyed units; placements through hits of units
// not destroyed yet weigh far more, so that a hit is followed up along its unit.
#include <array>
#include <random>
#include <vector>

#include "Fleet.h"
#include "ShotStrategy.h"

class DensitySearch : public ShotStrategy {
public:
    DensitySearch(unsigned seed, std::vector<int> unitSizes);
    int nextShot() override;
    void observe(int cell, FleetShot outcome, const std::vector<int>& destroyed) override;

private:
    enum class Cell { Unknown, Miss, Hit, Sunk };
    // Adds the weight of every placement of a unit of `size` cells to `score`.
    void addPlacements(int size, std::array<long, Fleet::kCells>& score) const;

    std::array<Cell, Fleet::kCells> cells_{};
    std::vector<int> standing_;  // cell counts of the units not destroyed yet
    std::mt19937 rng_;
};
