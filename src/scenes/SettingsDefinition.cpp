/*
 * Fills a SettingsDefinition from the settings data: load() starts the read, and the two from_json
 * overloads convert and check the links.
 */
#include "scenes/SettingsDefinition.h"

#include "platform/engine/OpenUrl.h"
#include "scenes/SceneData.h"

using scenedata::field;

SettingsDefinition SettingsDefinition::load() { return scenedata::read<SettingsDefinition>(kDataName); }

void from_json(const nlohmann::json& node, SettingsDefinition::Link& out) {
    field(node, "name", out.name);
    field(node, "phrase", out.phrase);
    field(node, "url", out.url);
    if (!engine::isWebAddress(out.url)) throw scenedata::KeyError{"url", "not an http or https web address"};
}

void from_json(const nlohmann::json& node, SettingsDefinition& out) {
    field(node, "links", out.links);
    // Runs after the links are converted, so a bad address is reported before a bad count.
    if (out.links.empty() || out.links.size() > SettingsDefinition::kMaxLinks)
        throw scenedata::KeyError{"links", "expected one to three links"};
}
