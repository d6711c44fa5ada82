#pragma once
// A way of choosing cells against a hidden fleet, told the outcome of each of its shots.
#include <memory>
#include <string>
#include <vector>

#include "Fleet.h"

class ShotStrategy {
public:
    virtual ~ShotStrategy() = default;
    // A cell not fired at yet.
    virtual int nextShot() = 0;
    // The outcome of the last shot; `destroyed` holds the unit's cells when it was destroyed.
    virtual void observe(int cell, FleetShot outcome, const std::vector<int>& destroyed) = 0;

    // "random", "hunt" or "density"; nullptr for any other name. `unitSizes` are the cell counts
    // of the units to find (the density search places their footprints).
    static std::unique_ptr<ShotStrategy> create(const std::string& name, unsigned seed, std::vector<int> unitSizes);
    // Shots until every unit of the fleet is destroyed.
    static int play(ShotStrategy& strategy, Fleet& fleet);
};
