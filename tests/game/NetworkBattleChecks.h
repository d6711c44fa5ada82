#pragma once
// What the tests of battles between two devices compare: each engine's own seed, and one device's
// view of a board in the owning device's cell names.
#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "battle/kwCase.h"
#include "support/Harness.h"

namespace net_battle {

inline test::HarnessOptions seeded(std::uint32_t seed) {
    test::HarnessOptions o;
    o.seed = seed;
    return o;
}

// What one device knows of a board, its cells named as on the device that owns the board.
inline std::map<std::string, std::pair<bool, bool>> boardSeen(
    const engine::OrderedMap<std::string, engine::Ref<kwCase>>& cells, bool opponentBoard) {
    std::map<std::string, std::pair<bool, bool>> seen;
    for (const auto& [name, cell] : cells) {
        if (!cell) continue;
        std::string owned = name;
        if (opponentBoard) {
            std::replace(owned.begin(), owned.end(), 'K', 'R');
            std::replace(owned.begin(), owned.end(), 'Q', 'C');
        }
        seen[owned] = {cell->Attacked, cell->Attacked && cell->Occupied};
    }
    return seen;
}

}  // namespace net_battle
