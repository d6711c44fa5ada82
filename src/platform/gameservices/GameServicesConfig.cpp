// Where the game services are, from a JSON file the player may edit: read strictly, so that a
// typing mistake is told rather than sending the player's session somewhere unexpected.
#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include <filesystem>

#include "platform/core/UserConfigFile.h"
#include "platform/gameservices/GameServices.h"
#include "platform/gameservices/ServicesNames.h"
#include "platform/net/LanAddress.h"

namespace engine {

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

// Finds the server endpoint and the leaderboard id by trying the user's settings file, then the
// one under the asset directory, then the built-in defaults. A file is taken whole or not at all:
// parse() stops at the first problem and hands its reason back through `error`, which load() puts
// in the log. Values from two files are never mixed.
constexpr const char* kFileName = "services.json";

std::optional<GameServicesConfig> fail(std::string& error, std::string why) {
    error = std::move(why);
    return std::nullopt;
}

std::optional<GameServicesConfig> readFile(const fs::path& path, std::string& error) {
    const std::optional<std::string> text = readTextFile(path);
    if (!text) return fail(error, "it cannot be opened");
    return GameServicesConfig::parse(*text, error);
}

}  // namespace

std::optional<GameServicesConfig> GameServicesConfig::parse(const std::string& text, std::string& error) {
    // With exceptions turned off by the last argument, malformed text gives a discarded value
    // instead of a throw.
    const json j = json::parse(text, nullptr, false);
    if (j.is_discarded()) return fail(error, "it is not JSON");
    if (!j.is_object() || !j.contains("server")) return fail(error, "it must be an object with a \"server\" member");
    // Starts from the defaults, so a file with just "server" keeps "kw_experience" as its
    // leaderboard.
    GameServicesConfig read;
    for (const auto& [member, value] : j.items()) {
        if (member == "server") {
            // The type is checked first because get<std::string>() throws on a number or an
            // object. Port 0 is refused like a missing address.
            const auto endpoint = value.is_string() ? parseHostAndPort(value.get<std::string>(), 0) : std::nullopt;
            if (!endpoint || endpoint->port == 0)
                return fail(error, "\"server\" needs an address of the form \"host:port\"");
            read.endpoint = GameServicesEndpoint{endpoint->host, endpoint->port};
        } else if (member == "experienceLeaderboard") {
            if (!value.is_string() || !services_names::isLeaderboardId(value.get<std::string>()))
                return fail(error, "\"experienceLeaderboard\" needs 1 to 64 of A-Z a-z 0-9 _ . -");
            read.experienceLeaderboard = value.get<std::string>();
        } else {
            // An unknown member rejects the whole file, so a misspelt "experienceLeaderboard"
            // cannot pass silently as the default.
            return fail(error, "\"" + member + "\" is not a member of it");
        }
    }
    return read;
}

GameServicesConfig GameServicesConfig::load(const std::string& assetDir) {
    std::string error;
    // A missing user file is normal and goes unlogged; one that exists but fails to parse is
    // logged before the fallback is tried.
    if (const fs::path user = userConfigFile(kFileName); !user.empty() && fs::exists(user)) {
        if (auto read = readFile(user, error)) return *read;
        spdlog::warn("The game services settings of {} are ignored: {}", user.string(), error);
    }
    const fs::path fallback = fs::path(assetDir) / "data" / kFileName;
    if (auto read = readFile(fallback, error)) return *read;
    spdlog::error("The game services settings of {} cannot be read: {}; the defaults apply", fallback.string(), error);
    return {};
}

}  // namespace engine
