#pragma once
// What "localMultiGame" places beyond the battle it shares with "SoloGame": the battle itself is
// read from assets/data/solo_game.json, the local additions from local_multi_game.json, where
// every key is required.
#include <nlohmann/json.hpp>

#include "scenes/SceneKit.h"
#include "scenes/SoloGameDefinition.h"

struct LocalMultiGameDefinition {
    // The wait for the opponent: its message, the two ways round a silent broadcast (the host's
    // own addresses, the joiner's address field with its button and its refusal), and the way
    // out, since the dialog covers the battle's back control.
    struct WaitingDialog {
        engine::Vec2 frame;
        kit::Place message, hostAddresses, joinPrompt, addressField, join, joinRefusal, back;
    };
    // Under the end screen's rematch button: the offer received, or the answer awaited.
    struct Rematch {
        kit::Place offer;
    };

    SoloGameDefinition battle;
    WaitingDialog DialogWaitingForOpp;
    SoloGameDefinition::ButtonDialog DialogHasLeft;
    Rematch rematch;
    SoloGameDefinition::Projectile projectile;  // the network shell flies lower

    static constexpr const char* kDataName = "local_multi_game";
    // Throws scenedata::SceneDataError naming the file and the key when the data is not usable.
    static LocalMultiGameDefinition load();
};

void from_json(const nlohmann::json& node, LocalMultiGameDefinition::WaitingDialog& out);
void from_json(const nlohmann::json& node, LocalMultiGameDefinition::Rematch& out);
void from_json(const nlohmann::json& node, LocalMultiGameDefinition& out);
