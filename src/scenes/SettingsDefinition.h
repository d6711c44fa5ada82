#pragma once
// What the settings panel links to, read from assets/data/settings.json (every key required).
#include <cstddef>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

struct SettingsDefinition {
    // A link button: its object name, the phrase of its caption and the web page it opens.
    struct Link {
        std::string name, phrase, url;
    };

    // One to three links, drawn side by side along the panel's bottom.
    std::vector<Link> links;
    static constexpr std::size_t kMaxLinks = 3;

    static constexpr const char* kDataName = "settings";
    // Throws scenedata::SceneDataError naming the file and the key when the data is not usable,
    // an address that is not a web page included.
    static SettingsDefinition load();
};

void from_json(const nlohmann::json& node, SettingsDefinition::Link& out);
void from_json(const nlohmann::json& node, SettingsDefinition& out);
