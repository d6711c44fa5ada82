#pragma once
// What the "MainMenu" builder reads from assets/data/main_menu.json (every key required): the
// camera, the colour behind the backdrop, the store page of the rate button and the pace of the
// counters.
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/Math.h"

struct MainMenuDefinition {
    engine::Vec3 cameraStart;
    engine::Color background;
    std::string storePage;
    // Seconds between two steps of a count-up.
    float animDelay = 0.05f;

    static constexpr const char* kDataName = "main_menu";
    // Throws scenedata::SceneDataError naming the file and the key when the data is not usable.
    static MainMenuDefinition load();
};

void from_json(const nlohmann::json& node, MainMenuDefinition& out);
