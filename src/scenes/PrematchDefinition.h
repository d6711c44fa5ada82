#pragma once
// What "prematch" places, read from assets/data/prematch.json, where every key is required: the
// search card with the region line and the waiting time, the acceptance panel with its seats and
// bar, and the notice shown when the online service cannot be reached. Places are in reference
// pixels inside their frame, which carries the title and shrinks to fit the window.
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Math.h"
#include "scenes/SceneKit.h"

struct PrematchDefinition {
    struct Search {
        engine::Vec2 frame;
        kit::Place region, connecting, newBattle, wait, time, search, cancel, back;
    };
    struct Acceptance {
        engine::Vec2 frame;
        kit::Place barBack, bar;
        std::vector<kit::Place> seats;
        kit::Place accept, refuse;
    };
    struct Notice {
        engine::Vec2 frame;
        kit::Place message, retry, home;
    };

    engine::Color background;
    Search search;
    Acceptance acceptance;
    Notice notice;

    static constexpr const char* kDataName = "prematch";
    // Throws scenedata::SceneDataError naming the file and the key when the data is not usable.
    static PrematchDefinition load();
};

void from_json(const nlohmann::json& node, PrematchDefinition::Search& out);
void from_json(const nlohmann::json& node, PrematchDefinition::Acceptance& out);
void from_json(const nlohmann::json& node, PrematchDefinition::Notice& out);
void from_json(const nlohmann::json& node, PrematchDefinition& out);
