#pragma once
// What the "MainMenu" builder places, read from assets/data/main_menu.json (every key required).
#include <nlohmann/json.hpp>

#include "platform/core/Math.h"
#include "scenes/SceneKit.h"

struct MainMenuDefinition {
    // The three level buttons, easy first, each `step` after the one before.
    struct LevelButtons {
        kit::Place first;
        engine::Vec2 step;
    };

    engine::Vec3 cameraStart;
    engine::Color background;
    kit::Place backgroundImage, title, chooseLevel;
    // How far down from its top edge the background image's clouds reach, in the image's pixels:
    // the title keeps below them.
    float cloudsBottom = 0;
    LevelButtons levelButtons;

    static constexpr const char* kDataName = "main_menu";
    // Throws scenedata::SceneDataError naming the file and the key when the data is not usable.
    static MainMenuDefinition load();
};

void from_json(const nlohmann::json& node, MainMenuDefinition::LevelButtons& out);
void from_json(const nlohmann::json& node, MainMenuDefinition& out);
