/*
 * Maps the prematch data onto the definition. The outermost from_json reads the background and the
 * three panels, and each panel is parsed by its own overload, so a bad key inside one stops the
 * whole load.
 */
#include "scenes/PrematchDefinition.h"

#include "scenes/SceneData.h"

using scenedata::field;

void from_json(const nlohmann::json& node, PrematchDefinition::Search& out) {
    field(node, "frame", out.frame);
    field(node, "region", out.region);
    field(node, "connecting", out.connecting);
    field(node, "newBattle", out.newBattle);
    field(node, "wait", out.wait);
    field(node, "time", out.time);
    field(node, "search", out.search);
    field(node, "cancel", out.cancel);
    field(node, "back", out.back);
}

void from_json(const nlohmann::json& node, PrematchDefinition::Acceptance& out) {
    field(node, "frame", out.frame);
    field(node, "barBack", out.barBack);
    field(node, "bar", out.bar);
    field(node, "seats", out.seats);
    // The scene makes one picture for each entry here, so this count also fixes how many pictures
    // the acceptance panel gets. An empty key inside "seats" makes the error point at the list
    // itself.
    if (out.seats.size() != 2) scenedata::rethrowUnder("seats", {"", "expected one place per seat (2)"});
    field(node, "accept", out.accept);
    field(node, "refuse", out.refuse);
}

void from_json(const nlohmann::json& node, PrematchDefinition::Notice& out) {
    field(node, "frame", out.frame);
    field(node, "message", out.message);
    field(node, "retry", out.retry);
    field(node, "home", out.home);
}

void from_json(const nlohmann::json& node, PrematchDefinition& out) {
    field(node, "background", out.background);
    field(node, "search", out.search);
    field(node, "acceptance", out.acceptance);
    field(node, "notice", out.notice);
}

PrematchDefinition PrematchDefinition::load() { return scenedata::read<PrematchDefinition>(kDataName); }
