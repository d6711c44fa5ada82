/*
 * Reads the experience bounds of the ranks, checks them while parsing, and copies them into a
 * player store. Since the check is the last step of from_json, a definition returned by load() has
 * passed it.
 */
#include "scenes/PlayerStoreDefinition.h"

#include <cstddef>
#include <string>

#include "progression/scoreManager.h"
#include "scenes/SceneData.h"

namespace {

// The sizes are checked first because the later checks index both lists. Upper bounds are
// inclusive: after a rank of 0 to 99 the next may start at 100, but 99 is an overlap. Gaps between
// ranks are accepted.
void checkRanks(const std::vector<int>& mins, const std::vector<int>& maxs) {
    const auto count = static_cast<std::size_t>(scoreManager::kRankCount);
    if (mins.size() != count) throw scenedata::KeyError{"expMinVal", "expected 6 ranks"};
    if (maxs.size() != count) throw scenedata::KeyError{"expMaxVal", "expected 6 ranks"};
    if (mins[0] != 0) throw scenedata::KeyError{"expMinVal[0]", "rank 0 must start at 0"};
    for (std::size_t c = 0; c < count; ++c) {
        const std::string at = "[" + std::to_string(c) + "]";
        if (maxs[c] < mins[c]) throw scenedata::KeyError{"expMaxVal" + at, "below the rank's lower bound"};
        if (c > 0 && mins[c] <= maxs[c - 1]) throw scenedata::KeyError{"expMinVal" + at, "overlaps the rank below"};
    }
}

}  // namespace

PlayerStoreDefinition PlayerStoreDefinition::load() { return scenedata::read<PlayerStoreDefinition>(kDataName); }

void from_json(const nlohmann::json& node, PlayerStoreDefinition& out) {
    scenedata::field(node, "expMinVal", out.expMinVal);
    scenedata::field(node, "expMaxVal", out.expMaxVal);
    scenedata::field(node, "expMaxDisplay", out.expMaxDisplay);
    checkRanks(out.expMinVal, out.expMaxVal);
}

// Indexes the lists by the store's size without a check, so they must hold at least that many
// entries.
void PlayerStoreDefinition::applyTo(scoreManager& store) const {
    for (std::size_t c = 0; c < store.expMinVal.size(); ++c) {
        store.expMinVal[c] = expMinVal[c];
        store.expMaxVal[c] = expMaxVal[c];
    }
    store.expMaxDisplay = expMaxDisplay;
}
