/*
 * Builds a strategy by name and plays it against a fleet, passing each outcome back before asking
 * for the next cell. The loop ends within 81 shots, because fire throws on a repeated cell and on
 * the -1 of a strategy with no cell left.
 */
#include "ShotStrategy.h"

#include "DensitySearch.h"
#include "HuntTarget.h"
#include "RandomFiring.h"

std::unique_ptr<ShotStrategy> ShotStrategy::create(const std::string& name, unsigned seed, std::vector<int> unitSizes) {
    if (name == "random") return std::make_unique<RandomFiring>(seed);
    if (name == "hunt") return std::make_unique<HuntTarget>(seed);
    if (name == "density") return std::make_unique<DensitySearch>(seed, std::move(unitSizes));
    return nullptr;
}

int ShotStrategy::play(ShotStrategy& strategy, Fleet& fleet) {
    static const std::vector<int> kNone;
    while (!fleet.allDestroyed()) {
        const int cell = strategy.nextShot();
        const FleetShot outcome = fleet.fire(cell);
        const FleetUnit* unit = fleet.unitAt(cell);
        strategy.observe(cell, outcome, outcome == FleetShot::Destroyed ? unit->cells : kNone);
    }
    return fleet.shots();
}
