// Leaderboards: a score reported (the server keeps each account's best) and a page of the board.
#include <spdlog/spdlog.h>

#include <algorithm>
#include <utility>

#include "platform/gameservices/GameServices.h"
#include "platform/gameservices/GameServicesState.h"
#include "platform/gameservices/ServicesNames.h"

namespace engine {

namespace {

namespace sj = services_json;
using Status = SavedGameRequestStatus;

// The neighbours shown above and below the player's own row.
constexpr int kAround = 2;

// Turns score reports and page requests into HTTP calls on the client's shared state. Both entry
// points check the session and the leaderboard id before building a path, since the id is joined
// to it unescaped. A refused request still gets its callback, through answerLater(), so callers
// see the same timing as for a real answer.
std::string boardPath(const std::string& id) { return "/v1/leaderboards/" + id; }

}  // namespace

void GameServices::ReportScore(std::int64_t score, const std::string& leaderboardId, ScoreCallback callback) {
    State& s = *state_;
    if (!s.holdsSession() || score < 0 || !services_names::isLeaderboardId(leaderboardId)) {
        // Being signed out is an ordinary state and stays quiet; with a session, a negative score
        // or a malformed id is worth a warning.
        if (s.holdsSession()) spdlog::warn("kwservices: the score {} for \"{}\" is not sent", score, leaderboardId);
        return s.answerLater([callback = std::move(callback)] { callback(false); });
    }
    const sj::json body{{"score", score}};
    s.call(HttpMethod::Post, boardPath(leaderboardId) + "/scores", body.dump(), true,
           [callback = std::move(callback)](const ServicesReply& reply) {
               // A success status alone is not enough: the body must also yield "best" and "rank",
               // or the caller hears false.
               callback(reply.status == Status::Success && sj::integerOf(reply.body, "best") &&
                        sj::integerOf(reply.body, "rank"));
           });
}

void GameServices::LoadScores(const std::string& leaderboardId, int topCount, LeaderboardCallback callback) {
    State& s = *state_;
    if (!s.holdsSession() || !services_names::isLeaderboardId(leaderboardId)) {
        const Status status = s.holdsSession() ? Status::BadInputError : Status::AuthenticationError;
        return s.answerLater([callback = std::move(callback), status] { callback(status, {}); });
    }
    // Keeps the count within 1 to 100: 0 asks for 1 row and 500 for 100. A topCount of 10 ends the
    // target in "?top=10&around=2".
    const int top = std::clamp(topCount, 1, 100);
    const std::string target =
        boardPath(leaderboardId) + "?top=" + std::to_string(top) + "&around=" + std::to_string(kAround);
    s.call(HttpMethod::Get, target, "", true, [callback = std::move(callback)](const ServicesReply& reply) {
        if (reply.status != Status::Success) return callback(reply.status, {});
        const std::optional<LeaderboardPage> page = sj::pageOf(reply.body);
        if (!page) spdlog::warn("kwservices: the leaderboard's page does not read");
        // A page that does not parse reaches the caller as InternalError with an empty page, never
        // as a success without rows.
        callback(page ? Status::Success : Status::InternalError, page.value_or(LeaderboardPage{}));
    });
}

}  // namespace engine
