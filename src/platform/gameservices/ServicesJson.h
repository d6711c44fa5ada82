#pragma once
// kwservices' JSON bodies read into the client's types, strictly: a member missing or of another
// type makes the whole answer unreadable, which the client reports as the server's failure.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/gameservices/GameServices.h"

namespace engine::services_json {

using json = nlohmann::json;

// The account of a sign-in or an account creation.
struct Session {
    std::string token;
    std::string name;
};

// 64 lowercase hex digits: anything else is not one of the server's tokens (and never goes into a
// header).
bool isToken(const std::string& token);

// The JSON of a body, or nullopt when it is not an object.
std::optional<json> objectOf(const std::string& body);

std::optional<std::int64_t> integerOf(const json& j, const char* member);
std::optional<std::string> textOf(const json& j, const char* member);

// {"name", "description", "playTimeMs", "version", "modifiedUnixMs"}.
std::optional<SavedGameMetadata> metadataOf(const json& j);
json toJson(const SavedGameMetadata& metadata);
std::optional<std::vector<SavedGameMetadata>> savesOf(const json& j);
std::optional<LeaderboardPage> pageOf(const json& j);
std::optional<Session> sessionOf(const json& j);

// Record bytes travel as JSON text, so they must be UTF-8; nullopt otherwise.
std::optional<std::string> textOfBytes(const std::vector<std::uint8_t>& bytes);
std::vector<std::uint8_t> bytesOf(const std::string& text);

}  // namespace engine::services_json
