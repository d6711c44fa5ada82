#pragma once
// Fires at a cell drawn uniformly among those not fired at yet, whatever came before.
#include "ShotStrategy.h"
#include "UnfiredCells.h"

class RandomFiring : public ShotStrategy {
public:
    explicit RandomFiring(unsigned seed) : cells_(seed) {}
    int nextShot() override { return cells_.draw(); }
    void observe(int cell, FleetShot, const std::vector<int>&) override { cells_.remove(cell); }

private:
    UnfiredCells cells_;
};
