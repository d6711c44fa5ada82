/*
 * Reads the server's parsed JSON into the client's structs and writes saved-game metadata back to
 * JSON. A body enters through objectOf(); the readers for sessions, saves and leaderboard pages
 * then pick members out with textOf() and integerOf(). Failure travels upward as nullopt, so one
 * bad row discards its whole list rather than leaving a gap. Nothing is kept between calls.
 */
#include "platform/gameservices/ServicesJson.h"

#include <algorithm>

namespace engine::services_json {

namespace {

std::optional<LeaderboardEntry> entryOf(const json& j) {
    if (!j.is_object()) return std::nullopt;
    const auto rank = integerOf(j, "rank");
    const auto name = textOf(j, "name");
    const auto score = integerOf(j, "score");
    if (!rank || !name || !score) return std::nullopt;
    return LeaderboardEntry{*rank, *name, *score};
}

// An empty array is a valid answer and gives an empty vector; nullopt means the member is missing,
// is not an array or holds a row that entryOf() refuses.
std::optional<std::vector<LeaderboardEntry>> entriesOf(const json& j, const char* member) {
    if (!j.contains(member) || !j.at(member).is_array()) return std::nullopt;
    std::vector<LeaderboardEntry> entries;
    for (const json& row : j.at(member)) {
        auto entry = entryOf(row);
        if (!entry) return std::nullopt;
        entries.push_back(std::move(*entry));
    }
    return entries;
}

}  // namespace

bool isToken(const std::string& token) {
    return token.size() == 64 && std::all_of(token.begin(), token.end(),
                                             [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

std::optional<json> objectOf(const std::string& body) {
    // With exceptions off, a syntax error comes back as a discarded value instead of a throw.
    // Valid JSON such as [1] gets past that check and is refused for not being an object.
    json j = json::parse(body, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    return j;
}

std::optional<std::int64_t> integerOf(const json& j, const char* member) {
    // contains() is false on anything but an object, so a caller may pass a value of another type
    // and gets nullopt. A number written as 3.0 is a float to the library and is refused too.
    if (!j.contains(member) || !j.at(member).is_number_integer()) return std::nullopt;
    return j.at(member).get<std::int64_t>();
}

std::optional<std::string> textOf(const json& j, const char* member) {
    if (!j.contains(member) || !j.at(member).is_string()) return std::nullopt;
    return j.at(member).get<std::string>();
}

std::optional<SavedGameMetadata> metadataOf(const json& j) {
    if (!j.is_object()) return std::nullopt;
    const auto name = textOf(j, "name");
    const auto description = textOf(j, "description");
    const auto played = integerOf(j, "playTimeMs");
    const auto version = integerOf(j, "version");
    const auto modified = integerOf(j, "modifiedUnixMs");
    if (!name || !description || !played || !version || !modified) return std::nullopt;
    SavedGameMetadata metadata;
    metadata.filename = *name;
    metadata.description = *description;
    metadata.totalPlayedTimeMs = *played;
    metadata.version = *version;
    metadata.lastModifiedUnixMs = *modified;
    return metadata;
}

// The keys must stay the same as those metadataOf() reads, or what is written here can no longer
// be read back.
json toJson(const SavedGameMetadata& metadata) {
    return json{{"name", metadata.filename},
                {"description", metadata.description},
                {"playTimeMs", metadata.totalPlayedTimeMs},
                {"version", metadata.version},
                {"modifiedUnixMs", metadata.lastModifiedUnixMs}};
}

std::optional<std::vector<SavedGameMetadata>> savesOf(const json& j) {
    if (!j.contains("saves") || !j.at("saves").is_array()) return std::nullopt;
    std::vector<SavedGameMetadata> saves;
    for (const json& row : j.at("saves")) {
        auto metadata = metadataOf(row);
        if (!metadata) return std::nullopt;
        saves.push_back(std::move(*metadata));
    }
    return saves;
}

std::optional<LeaderboardPage> pageOf(const json& j) {
    auto top = entriesOf(j, "top");
    auto around = entriesOf(j, "around");
    // "me" has to be present, but it may be null: that gives a page whose `me` is empty, while a
    // missing or malformed "me" fails the page.
    if (!top || !around || !j.contains("me")) return std::nullopt;
    LeaderboardPage page{std::move(*top), std::nullopt, std::move(*around)};
    if (!j.at("me").is_null()) {
        page.me = entryOf(j.at("me"));
        if (!page.me) return std::nullopt;
    }
    return page;
}

std::optional<Session> sessionOf(const json& j) {
    const auto token = textOf(j, "token");
    // "account" needs only to exist here; if it is not an object, textOf() below returns nullopt
    // for it.
    if (!token || !isToken(*token) || !j.contains("account")) return std::nullopt;
    const auto name = textOf(j.at("account"), "name");
    if (!name) return std::nullopt;
    return Session{*token, *name};
}

// dump() throws type_error on invalid UTF-8, so a lone byte 0xFF gives nullopt. Zero bytes are
// kept, since the string is built from the range and not from a C string.
std::optional<std::string> textOfBytes(const std::vector<std::uint8_t>& bytes) {
    std::string text(bytes.begin(), bytes.end());
    try {
        (void)json(text).dump();  // the one UTF-8 check the JSON writer makes anyway
    } catch (const json::type_error&) {
        return std::nullopt;
    }
    return text;
}

std::vector<std::uint8_t> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

}  // namespace engine::services_json
