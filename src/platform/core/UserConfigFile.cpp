/*
 * Builds the path of a player's configuration file from the environment and reads a text file
 * whole. The path is not checked for existence; a file that is missing shows up as nullopt from
 * readTextFile.
 */
#include "platform/core/UserConfigFile.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace engine {

namespace {

namespace fs = std::filesystem;

constexpr const char* kAppFolder = "artillery-battle";

std::string absoluteEnv(const char* name) {
    const char* value = std::getenv(name);
    // Relative values are invalid for XDG and would depend on the working directory.
    return value && fs::path(value).is_absolute() ? value : "";
}

}  // namespace

fs::path userConfigFile(const std::string& fileName) {
    if (const std::string xdg = absoluteEnv("XDG_CONFIG_HOME"); !xdg.empty())
        return fs::path(xdg) / kAppFolder / fileName;
    if (const std::string home = absoluteEnv("HOME"); !home.empty())
        return fs::path(home) / ".config" / kAppFolder / fileName;
    return {};
}

std::optional<std::string> readTextFile(const fs::path& path) {
    // Binary mode keeps line endings as they are stored.
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    // An empty file gives an empty string, which differs from nullopt.
    return text.str();
}

}  // namespace engine
