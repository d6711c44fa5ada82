/*
 * Takes a score for a board and shows a board's standings, turning the store's answers into JSON.
 * Both handlers pass the route's id through boardOf first and check their remaining input before
 * they call the store, so a refused request changes nothing. Both read call.account without a
 * test, so they may run only for a call that has its account set.
 */
#include "kwservices/LeaderboardRoutes.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <string>

#include "kwservices/ApiError.h"
#include "kwservices/JsonBody.h"
#include "kwservices/Names.h"

namespace kwservices::leaderboard_routes {
namespace {

// Form is checked before existence, so a malformed id gets 400 and a well-formed but unconfigured
// one 404. The returned reference points into call.parameters and is valid only as long as they
// are.
const std::string& boardOf(const ApiContext& context, const RouteCall& call) {
    const std::string& id = call.parameters.at(0);
    if (!isLeaderboardId(id)) throw ApiError{400, "a leaderboard id is 1 to 64 of A-Z a-z 0-9 _ . -"};
    const auto& boards = context.options.leaderboards;
    if (std::find(boards.begin(), boards.end(), id) == boards.end()) throw ApiError{404, "no such leaderboard"};
    return id;
}

// The query parameter `name` as an int from `least` to `most`, `absent` when it is not given.
int queryInt(const RouteCall& call, const char* name, int least, int most, int absent) {
    const auto text = call.target.parameter(name);
    if (!text) return absent;
    int value = 0;
    const char* end = text->data() + text->size();
    const auto [stop, error] = std::from_chars(text->data(), end, value);
    // from_chars stops at the first character it cannot use, so "10x" yields 10 and is caught by
    // stop != end. "99999999999" sets the error for an int overflow, and "+5" fails because
    // from_chars takes no plus sign.
    if (text->empty() || error != std::errc{} || stop != end || value < least || value > most)
        throw ApiError{400, std::string("\"") + name + "\" must be an integer from " + std::to_string(least) + " to " +
                                std::to_string(most)};
    return value;
}

nlohmann::json entryJson(const ScoreEntry& entry) {
    return {{"rank", entry.rank}, {"name", entry.name}, {"score", entry.score}};
}

nlohmann::json entriesJson(const std::vector<ScoreEntry>& entries) {
    nlohmann::json out = nlohmann::json::array();
    for (const ScoreEntry& entry : entries) out.push_back(entryJson(entry));
    return out;
}

}  // namespace

ApiResponse submit(ApiContext& context, const RouteCall& call) {
    const std::string& board = boardOf(context, call);
    const std::int64_t score = JsonBody(call.request.body).count("score");
    const std::int64_t best = context.store.submitScore(board, call.account->id, score, ApiContext::unixNowMs());
    // The rank is read by a second store call, and nothing here holds the board still in between,
    // so another player's submission may already count in it. Rank 0 stands for no row found.
    const auto own = context.store.scoreOf(board, call.account->id);
    return jsonResponse(200, {{"best", best}, {"rank", own ? own->rank : 0}});
}

ApiResponse show(ApiContext& context, const RouteCall& call) {
    const std::string& board = boardOf(context, call);
    const int top = queryInt(call, "top", 1, 100, 10);
    const int around = queryInt(call, "around", 0, 10, 2);
    const auto own = context.store.scoreOf(board, call.account->id);
    // A caller without a score still gets the top of the board, with `me` null and `around` an
    // empty array, so the three keys are present in each reply.
    nlohmann::json body = {{"top", entriesJson(context.store.topScores(board, top))},
                           {"me", own ? entryJson(*own) : nlohmann::json()},
                           {"around", own ? entriesJson(context.store.scoresAround(board, call.account->id, around))
                                          : nlohmann::json::array()}};
    return jsonResponse(200, body);
}

}  // namespace kwservices::leaderboard_routes
