#pragma once
// Configuration files the player may edit, beside the game's own defaults.
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// $XDG_CONFIG_HOME/artillery-battle/`fileName`, else $HOME/.config/artillery-battle/`fileName`;
// empty when neither variable holds an absolute path.
std::filesystem::path userConfigFile(const std::string& fileName);
// The whole file, or nullopt when it cannot be opened.
std::optional<std::string> readTextFile(const std::filesystem::path& path);

}  // namespace engine
