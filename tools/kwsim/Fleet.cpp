/*
 * Tracks a fleet under fire. The constructor maps each occupied cell to its unit's index in
 * owner_, and fire uses that map to credit a hit without searching the cell lists. Since fired_
 * lets a cell count only once, a unit cannot reach its cell count through repeated shots at one
 * cell.
 */
#include "Fleet.h"

#include <algorithm>
#include <stdexcept>

Fleet::Fleet(std::vector<FleetUnit> units) : units_(std::move(units)), owner_(kCells, -1), fired_(kCells, false) {
    for (std::size_t u = 0; u < units_.size(); ++u)
        for (int cell : units_[u].cells) {
            // The range test must come before owner_ is indexed. A cell listed twice within one
            // unit is refused as well.
            if (cell < 0 || cell >= kCells || owner_[static_cast<std::size_t>(cell)] != -1)
                throw std::invalid_argument("units overlap or leave the board");
            owner_[static_cast<std::size_t>(cell)] = static_cast<int>(u);
        }
}

FleetShot Fleet::fire(int cell) {
    if (cell < 0 || cell >= kCells) throw std::invalid_argument("a shot off the board");
    const auto at = static_cast<std::size_t>(cell);
    if (fired_[at]) throw std::invalid_argument("a cell fired at twice");
    fired_[at] = true;
    ++shots_;
    if (owner_[at] < 0) return FleetShot::Miss;
    FleetUnit& unit = units_[static_cast<std::size_t>(owner_[at])];
    ++unit.hits;
    return unit.destroyed() ? FleetShot::Destroyed : FleetShot::Hit;
}

bool Fleet::allDestroyed() const {
    return std::all_of(units_.begin(), units_.end(), [](const FleetUnit& u) { return u.destroyed(); });
}

const FleetUnit* Fleet::unitAt(int cell) const {
    if (cell < 0 || cell >= kCells) return nullptr;
    const int u = owner_[static_cast<std::size_t>(cell)];
    return u < 0 ? nullptr : &units_[static_cast<std::size_t>(u)];
}
