/*
 * Converts the solo game's JSON into a SoloGameDefinition, one from_json overload for each block.
 * The overload for the whole definition reads the top-level keys, and the JSON library picks the
 * overload of each nested block by its type, down to the sparks inside the rank pop-up inside the
 * dialogs. Range checks are made next to the fields they concern, and a failed one throws KeyError
 * with the key's name.
 */
#include "scenes/SoloGameDefinition.h"

#include <string>

#include "scenes/SceneData.h"

using scenedata::field;

namespace {
constexpr int kMaxSparks = 64;
}  // namespace

// These overloads stay outside the unnamed namespace: the JSON library finds them by argument
// lookup in the namespace of SoloGameDefinition, which is the global one.
void from_json(const nlohmann::json& node, SoloGameDefinition::Camera& out) {
    field(node, "orthographicSize", out.orthographicSize);
    field(node, "start", out.start);
    field(node, "background", out.background);
}

void from_json(const nlohmann::json& node, SoloGameDefinition::Unit& out) {
    field(node, "kind", out.kind);
    field(node, "cells", out.cells);
    field(node, "art", out.art);
    field(node, "parkingJ1", out.parkingJ1);
    field(node, "parkingJ1Tall", out.parkingJ1Tall);
    field(node, "parkingJ2", out.parkingJ2);
}

void from_json(const nlohmann::json& node, SoloGameDefinition::LaunchPoints& out) {
    field(node, "depart_j1", out.depart_j1);
    field(node, "depart_j2", out.depart_j2);
}

void from_json(const nlohmann::json& node, SoloGameDefinition::Projectile& out) {
    field(node, "speed", out.speed);
    field(node, "arcHeight", out.arcHeight);
}

void from_json(const nlohmann::json& node, SoloGameDefinition::StatusStrip& out) {
    field(node, "anchor", out.anchor);
    field(node, "position", out.position);
    field(node, "step", out.step);
    field(node, "size", out.size);
}

// Each key is spelled exactly as its member, here and in the other blocks. The string is what the
// data must contain, so renaming a member leaves the data valid, while changing a string means
// changing the data with it.
void from_json(const nlohmann::json& node, SoloGameDefinition::Interface& out) {
    field(node, "banner", out.banner);
    field(node, "insigniaJ1", out.insigniaJ1);
    field(node, "insigniaJ2", out.insigniaJ2);
    field(node, "statusJ1", out.statusJ1);
    field(node, "statusJ2", out.statusJ2);
    field(node, "boutonSave", out.boutonSave);
    field(node, "boutonRecup", out.boutonRecup);
    field(node, "boutonStart", out.boutonStart);
    field(node, "boutonRetour", out.boutonRetour);
    field(node, "btHelpTuto", out.btHelpTuto);
    field(node, "gear", out.gear);
    field(node, "yourTurn", out.yourTurn);
    field(node, "yourTurnText", out.yourTurnText);
}

void from_json(const nlohmann::json& node, SoloGameDefinition::MessageDialog& out) {
    field(node, "frame", out.frame);
    field(node, "message", out.message);
}

// Differs from MessageDialog by its ok entry, which is read like the others, so the two types are
// not interchangeable in the data.
void from_json(const nlohmann::json& node, SoloGameDefinition::ButtonDialog& out) {
    field(node, "frame", out.frame);
    field(node, "message", out.message);
    field(node, "ok", out.ok);
}

void from_json(const nlohmann::json& node, SoloGameDefinition::QuitDialog& out) {
    field(node, "frame", out.frame);
    field(node, "message", out.message);
    field(node, "xpLoseAmount", out.xpLoseAmount);
    field(node, "yes", out.yes);
    field(node, "no", out.no);
}

void from_json(const nlohmann::json& node, SoloGameDefinition::Sparks& out) {
    field(node, "count", out.count);
    field(node, "size", out.size);
    field(node, "spread", out.spread);
    field(node, "travel", out.travel);
    // The values are stored before they are checked, so after a throw the object is already partly
    // filled and must not be used.
    field(node, "lifetime", out.lifetime);
    // Each spark is an object of the scene, made once: a few dozen at most.
    if (out.count < 1 || out.count > kMaxSparks)
        throw scenedata::KeyError{"count", "must be 1 to " + std::to_string(kMaxSparks)};
    // Zero is refused as well as negative values.
    if (out.lifetime <= 0) throw scenedata::KeyError{"lifetime", "must be above 0"};
}

// The sparks are read as a nested block, so a count of 0 or 65 there stops the reading of the
// pop-up, and with it that of the dialogs and the whole definition.
void from_json(const nlohmann::json& node, SoloGameDefinition::RankPopup& out) {
    field(node, "frame", out.frame);
    field(node, "title", out.title);
    field(node, "stage", out.stage);
    field(node, "insignia", out.insignia);
    field(node, "glow", out.glow);
    field(node, "arrow", out.arrow);
    field(node, "sparks", out.sparks);
    field(node, "close", out.close);
}

void from_json(const nlohmann::json& node, SoloGameDefinition::Dialogs& out) {
    field(node, "DialogPostion", out.DialogPostion);
    field(node, "DialogRecup", out.DialogRecup);
    field(node, "DialogIAplacing", out.DialogIAplacing);
    field(node, "DialogWinLose", out.DialogWinLose);
    field(node, "DialogQuitGame", out.DialogQuitGame);
    field(node, "DialogRetour", out.DialogRetour);
    field(node, "RankChange", out.RankChange);
}

void from_json(const nlohmann::json& node, SoloGameDefinition::Tutorial& out) {
    field(node, "panel", out.panel);
    field(node, "text", out.text);
    field(node, "next", out.next);
    field(node, "close", out.close);
    field(node, "closeAlone", out.closeAlone);
}

// The single entry for the whole document. The blocks are independent of one another, so the order
// of these reads decides only which problem is met first.
void from_json(const nlohmann::json& node, SoloGameDefinition& out) {
    field(node, "camera", out.camera);
    field(node, "units", out.units);
    field(node, "launchPoints", out.launchPoints);
    field(node, "projectile", out.projectile);
    field(node, "dragDistanceToCamera", out.dragDistanceToCamera);
    field(node, "interface", out.interface);
    field(node, "dialogs", out.dialogs);
    field(node, "tutorial", out.tutorial);
}
