/*
 * Fills the main menu's settings from its data file: load() names the file, and from_json maps the
 * keys to the fields.
 */
#include "scenes/MainMenuDefinition.h"

#include "scenes/SceneData.h"

using scenedata::field;

MainMenuDefinition MainMenuDefinition::load() { return scenedata::read<MainMenuDefinition>(kDataName); }

void from_json(const nlohmann::json& node, MainMenuDefinition& out) {
    field(node, "cameraStart", out.cameraStart);
    field(node, "background", out.background);
    field(node, "storePage", out.storePage);
    field(node, "animDelay", out.animDelay);
}
