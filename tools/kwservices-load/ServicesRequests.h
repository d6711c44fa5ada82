#pragma once
// The requests a load connection sends, shaped as the game's own (its saved game and record, the
// experience leaderboard), and what it reads of the answers.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include <boost/beast/http/message.hpp>
#include <boost/beast/http/string_body.hpp>

namespace svload {

inline constexpr const char* kSaveName = "QUILLMOORKWGAME";
inline constexpr const char* kBoard = "kw_experience";

// What a measured request does; each has its own latencies.
enum class RequestKind { Save, LeaderboardRead };
inline constexpr std::size_t kRequestKinds = 2;

using Request = boost::beast::http::request<boost::beast::http::string_body>;

// The `commit`-th record of player `player`: 19 fields of the cloud save's form, its matches the
// sum of its wins and losses, different at every commit as a real player's would be.
std::string loadRecord(std::uint32_t player, std::uint32_t commit);

// Display names of 3 to 24 characters, one per account of a run: "load-" + the run's tag + index.
std::string accountName(const std::string& runTag, int index);

Request accountRequest(const std::string& name, const std::string& password);
Request scoreRequest(const std::string& token, std::int64_t score);
Request saveRequest(const std::string& token, std::int64_t version, std::int64_t playTimeMs, const std::string& record);
Request leaderboardRequest(const std::string& token);

// The "token" of an account's or session's answer; nullopt when the body has none.
std::optional<std::string> tokenOf(const std::string& body);
// The version of a commit's answer ("save.version"), and whether the stored copy was kept.
struct CommitAnswer {
    std::int64_t version = 0;
    bool keptStored = false;
};
std::optional<CommitAnswer> commitAnswerOf(const std::string& body);

}  // namespace svload
