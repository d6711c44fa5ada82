/*
 * Reads the local battle's layout from JSON. nlohmann picks these from_json overloads by argument
 * type, so reading the whole definition also fills its nested parts.
 */
#include "scenes/LocalMultiGameDefinition.h"

#include "scenes/SceneData.h"

using scenedata::field;

void from_json(const nlohmann::json& node, LocalMultiGameDefinition::WaitingDialog& out) {
    field(node, "frame", out.frame);
    field(node, "message", out.message);
    field(node, "hostAddresses", out.hostAddresses);
    field(node, "joinPrompt", out.joinPrompt);
    field(node, "addressField", out.addressField);
    field(node, "join", out.join);
    field(node, "joinRefusal", out.joinRefusal);
    field(node, "back", out.back);
}

void from_json(const nlohmann::json& node, LocalMultiGameDefinition::Rematch& out) { field(node, "offer", out.offer); }

void from_json(const nlohmann::json& node, LocalMultiGameDefinition& out) {
    field(node, "DialogWaitingForOpp", out.DialogWaitingForOpp);
    field(node, "DialogHasLeft", out.DialogHasLeft);
    field(node, "rematch", out.rematch);
    field(node, "projectile", out.projectile);
}

// The local data has no key for `battle`, and from_json leaves it alone, so it is filled here by a
// second read, from the solo battle's own file.
LocalMultiGameDefinition LocalMultiGameDefinition::load() {
    LocalMultiGameDefinition definition = scenedata::read<LocalMultiGameDefinition>(kDataName);
    definition.battle = SoloGameDefinition::load();
    return definition;
}
