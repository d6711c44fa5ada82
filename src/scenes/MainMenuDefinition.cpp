#include "scenes/MainMenuDefinition.h"

#include "scenes/SceneData.h"

using scenedata::field;

MainMenuDefinition MainMenuDefinition::load() { return scenedata::read<MainMenuDefinition>(kDataName); }

void from_json(const nlohmann::json& node, MainMenuDefinition::LevelButtons& out) {
    field(node, "first", out.first);
    field(node, "step", out.step);
}

void from_json(const nlohmann::json& node, MainMenuDefinition& out) {
    field(node, "cameraStart", out.cameraStart);
    field(node, "background", out.background);
    field(node, "backgroundImage", out.backgroundImage);
    field(node, "title", out.title);
    field(node, "chooseLevel", out.chooseLevel);
    field(node, "cloudsBottom", out.cloudsBottom);
    field(node, "levelButtons", out.levelButtons);
}
