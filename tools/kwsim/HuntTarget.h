#pragma once
// Hunts at random; after a hit, targets the unfired neighbours (up, down, left, right) of every
// hit cell, latest first, until none is left, then hunts again.
#include <vector>

#include "ShotStrategy.h"
#include "UnfiredCells.h"

class HuntTarget : public ShotStrategy {
public:
    explicit HuntTarget(unsigned seed) : cells_(seed) {}
    int nextShot() override;
    void observe(int cell, FleetShot outcome, const std::vector<int>& destroyed) override;

private:
    UnfiredCells cells_;
    std::vector<int> targets_;
};
