#pragma once
// The player store's scene settings, read from assets/data/player_store.json (every key
// required): the experience bounds of the six ranks and the cap of the experience display.
#include <vector>

#include <nlohmann/json.hpp>

class scoreManager;

struct PlayerStoreDefinition {
    std::vector<int> expMinVal, expMaxVal;
    int expMaxDisplay = 0;

    static constexpr const char* kDataName = "player_store";
    // Throws scenedata::SceneDataError naming the file and the key when the data is not usable:
    // six ranks, rank 0 from 0, each range increasing and starting above the one before.
    static PlayerStoreDefinition load();
    void applyTo(scoreManager& store) const;
};

void from_json(const nlohmann::json& node, PlayerStoreDefinition& out);
