#pragma once
// Everything the "SoloGame" builder places and tunes, read from assets/data/solo_game.json.
// The file is the one source of these values: every key is required.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Math.h"
#include "scenes/SceneData.h"
#include "scenes/SceneKit.h"

struct SoloGameDefinition {
    struct Camera {
        float orthographicSize = 0;
        engine::Vec3 start;
        engine::Color background;
    };
    // One kind of unit and where each side parks it before placement, in listing order. Player
    // one's units park beside the board in a wide window and above and below it in a tall one.
    struct Unit {
        std::string kind;  // "TANK", ...: the stem of the units' names
        int cells = 0;
        std::string art;  // stem of the unit's sprites
        engine::Vec2 parkingJ1;
        engine::Vec2 parkingJ1Tall;
        engine::Vec2 parkingJ2;
    };
    struct LaunchPoints {
        engine::Vec3 depart_j1;
        engine::Vec3 depart_j2;
    };
    struct Projectile {
        float speed = 0;
        float arcHeight = 0;
    };
    // A column of icons: the turn indicator, then one per unit kind, `step` apart.
    struct StatusStrip {
        engine::Vec2 anchor;
        engine::Vec2 position;
        float step = 0;
        engine::Vec2 size;
    };
    struct Interface {
        kit::Place banner, insigniaJ1, insigniaJ2;
        StatusStrip statusJ1, statusJ2;
        kit::Place boutonSave, boutonRecup, boutonStart, boutonRetour, btHelpTuto, gear;
        kit::Place yourTurn, yourTurnText;
    };
    // A dialog's framed box (centred on the screen) and the places inside the frame.
    struct MessageDialog {
        engine::Vec2 frame;
        kit::Place message;
    };
    struct ButtonDialog {
        engine::Vec2 frame;
        kit::Place message, ok;
    };
    struct QuitDialog {
        engine::Vec2 frame;
        kit::Place message, xpLoseAmount, yes, no;
    };
    // The rank-change popup's sparks: how many, their size, the width of the band they leave
    // from, how far they go in one life and how long it lasts.
    struct Sparks {
        int count = 0;
        engine::Vec2 size;
        float spread = 0, travel = 0, lifetime = 0;
    };
    // The rank-change popup: a title, the stage where the insignia slide by (the rank shown
    // stands in its middle, on a glow), the arrow beside it, the sparks and the close button.
    struct RankPopup {
        engine::Vec2 frame;
        kit::Place title, stage;
        engine::Vec2 insignia, glow;
        kit::Place arrow;
        Sparks sparks;
        kit::Place close;
    };
    struct Dialogs {
        ButtonDialog DialogPostion;
        MessageDialog DialogRecup;
        MessageDialog DialogIAplacing;
        ButtonDialog DialogWinLose;
        QuitDialog DialogQuitGame;
        kit::Place DialogRetour;  // the message of the full-screen cover
        RankPopup RankChange;
    };
    // The five panels share one layout; the last has no "Next", so its "Close" is centred.
    struct Tutorial {
        kit::Place panel, text, next, close, closeAlone;
    };

    Camera camera;
    std::vector<Unit> units;
    LaunchPoints launchPoints;
    Projectile projectile;
    float dragDistanceToCamera = 0;
    Interface interface;
    Dialogs dialogs;
    Tutorial tutorial;

    static constexpr const char* kDataName = "solo_game";
    // Throws scenedata::SceneDataError naming the file and the key when the data is not usable.
    static SoloGameDefinition load();
};

void from_json(const nlohmann::json& node, SoloGameDefinition::Camera& out);
void from_json(const nlohmann::json& node, SoloGameDefinition::Unit& out);
void from_json(const nlohmann::json& node, SoloGameDefinition::LaunchPoints& out);
void from_json(const nlohmann::json& node, SoloGameDefinition::Projectile& out);
void from_json(const nlohmann::json& node, SoloGameDefinition::StatusStrip& out);
void from_json(const nlohmann::json& node, SoloGameDefinition::Interface& out);
void from_json(const nlohmann::json& node, SoloGameDefinition::MessageDialog& out);
void from_json(const nlohmann::json& node, SoloGameDefinition::ButtonDialog& out);
void from_json(const nlohmann::json& node, SoloGameDefinition::QuitDialog& out);
void from_json(const nlohmann::json& node, SoloGameDefinition::Sparks& out);
void from_json(const nlohmann::json& node, SoloGameDefinition::RankPopup& out);
void from_json(const nlohmann::json& node, SoloGameDefinition::Dialogs& out);
void from_json(const nlohmann::json& node, SoloGameDefinition::Tutorial& out);
void from_json(const nlohmann::json& node, SoloGameDefinition& out);

// Inline, so the readers above link without the engine that locates the file (the fuzz target).
inline SoloGameDefinition SoloGameDefinition::load() { return scenedata::read<SoloGameDefinition>(kDataName); }
