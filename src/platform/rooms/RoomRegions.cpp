// Where each region's room service is, from a JSON file the player may edit: read strictly, so a
// typing mistake is told rather than sending the game somewhere unexpected.
#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include <filesystem>

#include "platform/core/UserConfigFile.h"
#include "platform/net/LanAddress.h"
#include "platform/rooms/RoomService.h"

namespace engine {

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

// Stores the reason and gives the empty result in one expression, so a check in readFile or parse
// can return at the first fault it finds.
std::optional<RoomRegions> fail(std::string& error, std::string why) {
    error = std::move(why);
    return std::nullopt;
}

std::optional<RoomRegions> readFile(const fs::path& path, std::string& error) {
    const std::optional<std::string> text = readTextFile(path);
    if (!text) return fail(error, "it cannot be opened");
    return RoomRegions::parse(*text, error);
}

}  // namespace

std::optional<RoomRegions> RoomRegions::parse(const std::string& text, std::string& error) {
    // The false turns exceptions off: text that does not parse comes back as a discarded value,
    // which the next line tests.
    const json j = json::parse(text, nullptr, false);
    if (j.is_discarded()) return fail(error, "it is not JSON");
    // A misspelt or additional member makes the whole file fail instead of being passed over.
    if (!j.is_object() || j.size() != 1 || !j.contains("regions"))
        return fail(error, "it must be one object with a \"regions\" member only");
    const json& regions = j.at("regions");
    if (!regions.is_object() || regions.empty()) return fail(error, "\"regions\" must map region codes to addresses");
    RoomRegions read;
    for (const auto& [code, address] : regions.items()) {
        // The port argument is 0 and a result with port 0 is refused below, so no endpoint is
        // stored without a usable port. An address that is not a string is refused the same way.
        const auto endpoint = address.is_string() ? parseHostAndPort(address.get<std::string>(), 0) : std::nullopt;
        // One bad entry rejects the whole file, so a region is not quietly lost from the list.
        if (code.empty() || !endpoint || endpoint->port == 0)
            return fail(error, "region \"" + code + "\" needs an address of the form \"host:port\"");
        read.endpoints[code] = RoomEndpoint{endpoint->host, endpoint->port};
    }
    return read;
}

RoomRegions RoomRegions::load(const std::string& assetDir) {
    std::string error;
    // A user file that reads replaces the default whole: regions it leaves out are not filled in
    // from the fallback.
    if (const fs::path user = userConfigFile("regions.json"); !user.empty() && fs::exists(user)) {
        if (auto read = readFile(user, error)) return *read;
        spdlog::warn("The room service regions of {} are ignored: {}", user.string(), error);
    }
    const fs::path fallback = fs::path(assetDir) / "data" / "regions.json";
    if (auto read = readFile(fallback, error)) return *read;
    spdlog::error("The room service regions of {} cannot be read: {}; no region can be reached", fallback.string(),
                  error);
    return {};
}

}  // namespace engine
