/*
 * Builds the HTTP requests of the load run and picks the needed values out of the JSON answers.
 * Requests with a body go through jsonRequest, which sets the headers and the length; the
 * leaderboard read has no body and is built directly. The token read from an account's answer
 * authorises the later requests, and the version read from a commit's answer is there for the next
 * save. The parsers return nullopt for a body of the wrong shape instead of throwing.
 */
#include "ServicesRequests.h"

#include <nlohmann/json.hpp>

#include <cstdio>

namespace svload {

namespace http = boost::beast::http;
using nlohmann::json;

namespace {

Request jsonRequest(http::verb method, const std::string& target, const json& body, const std::string& token) {
    // Beast writes the HTTP version as a number: 11 is HTTP/1.1, where connections are kept alive
    // by default.
    Request request{method, target, 11};
    request.set(http::field::content_type, "application/json");
    // Creating an account passes an empty token, since there is none yet, and so sends no
    // Authorization header.
    if (!token.empty()) request.set(http::field::authorization, "Bearer " + token);
    request.body() = body.dump();
    // Sets Content-Length from the body, so it must come after the body is assigned.
    request.prepare_payload();
    return request;
}

std::string hex(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%X", value);
    return text;
}

}  // namespace

std::string loadRecord(std::uint32_t player, std::uint32_t commit) {
    // For player 3 and commit 4 these are 4, 2, 3, 3, 1, 3, which add up to 16 matches. Coins are
    // then 540, followed by 1627 in hex, and experience 32, followed by 171 in hex, so the record
    // begins "16&4&2&3&3&1&3&540&65B&32&AB&44&97".
    const std::uint32_t wins[6] = {commit, commit / 2, player % 7, player % 5, commit / 3, player % 11};
    std::uint32_t matches = 0;
    for (const std::uint32_t w : wins) matches += w;
    std::string record = std::to_string(matches);
    for (const std::uint32_t w : wins) record += "&" + std::to_string(w);
    const std::uint32_t coins = 500 + commit * 10;
    const std::uint32_t experience = 20 + commit * 3;
    record += "&" + std::to_string(coins) + "&" + hex(coins * 3 + 7);
    record += "&" + std::to_string(experience) + "&" + hex(experience * 5 + 11);
    record += "&" + std::to_string(40 + commit) + "&" + std::to_string(2 * (40 + commit) + 9);
    // From here on the fields are the same for every player and commit; they bring the record to
    // its 19 fields.
    record += "&0|1|4|6|9|12";
    record += "&VBL_1d|VTB_1d|TRUCK_1d|TANK_1d|RL_1d|CANNON_1d&R1C1|R3C4|R5C6|R7C2|R2C8|R8C5&0|1|0|1|0|1";
    record += "&12/24/2026 13:30:00&12/25/2026 08:00:00";
    return record;
}

// With a six-digit tag the part before the index takes 12 characters, which leaves 12 for the
// index within the limit of 24.
std::string accountName(const std::string& runTag, int index) { return "load-" + runTag + "-" + std::to_string(index); }

Request accountRequest(const std::string& name, const std::string& password) {
    return jsonRequest(http::verb::post, "/v1/accounts", {{"name", name}, {"password", password}}, "");
}

Request scoreRequest(const std::string& token, std::int64_t score) {
    return jsonRequest(http::verb::post, std::string("/v1/leaderboards/") + kBoard + "/scores", {{"score", score}},
                       token);
}

Request saveRequest(const std::string& token, std::int64_t version, std::int64_t playTimeMs,
                    const std::string& record) {
    const json body = {{"version", version}, {"playTimeMs", playTimeMs}, {"description", "load"}, {"data", record}};
    return jsonRequest(http::verb::put, std::string("/v1/saves/") + kSaveName, body, token);
}

Request leaderboardRequest(const std::string& token) {
    Request request{http::verb::get, std::string("/v1/leaderboards/") + kBoard + "?top=10&around=2", 11};
    request.set(http::field::authorization, "Bearer " + token);
    return request;
}

std::optional<std::string> tokenOf(const std::string& body) {
    // The false turns exceptions off: a body that is not JSON gives a discarded value, which fails
    // the is_object test. The contains test must come before the indexing, as a const json may not
    // be indexed by a key it lacks.
    const json answer = json::parse(body, nullptr, false);
    if (!answer.is_object() || !answer.contains("token") || !answer["token"].is_string()) return std::nullopt;
    return answer["token"].get<std::string>();
}

std::optional<CommitAnswer> commitAnswerOf(const std::string& body) {
    const json answer = json::parse(body, nullptr, false);
    if (!answer.is_object() || !answer.contains("save") || !answer["save"].is_object()) return std::nullopt;
    const json& save = answer["save"];
    // Only a JSON integer is accepted; 3.0 or "3" counts as no version.
    if (!save.contains("version") || !save["version"].is_number_integer()) return std::nullopt;
    // A missing "kept" is not an error: the answer still gives its version, with keptStored false.
    const auto kept = answer.find("kept");
    const bool keptStored = kept != answer.end() && kept->is_string() && *kept == "stored";
    return CommitAnswer{save["version"].get<std::int64_t>(), keptStored};
}

}  // namespace svload
