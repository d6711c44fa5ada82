/*
 * Reads the end panel's two layouts from JSON, looking up every name of kPlaced in each, so that
 * after a successful load at() finds any of those names.
 */
#include "scenes/EndScreenDefinition.h"

#include "scenes/SceneData.h"

using scenedata::field;

void from_json(const nlohmann::json& node, EndScreenDefinition::Layout& out) {
    for (const char* name : EndScreenDefinition::kPlaced) field(node, name, out.places[name]);
}

void from_json(const nlohmann::json& node, EndScreenDefinition& out) {
    field(node, "tileSize", out.tileSize);
    field(node, "wideAspect", out.wideAspect);
    field(node, "wide", out.wide);
    field(node, "tall", out.tall);
}

EndScreenDefinition EndScreenDefinition::load() { return scenedata::read<EndScreenDefinition>(kDataName); }
