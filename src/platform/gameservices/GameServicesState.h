#pragma once
// The inside of the game-services client, shared by its source files: the session, the one HTTP
// link, the saved games open on this device and the copies kept in the preferences store, and the
// services' screens.
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/gameservices/GameServices.h"
#include "platform/gameservices/HttpLink.h"
#include "platform/gameservices/KeptSaves.h"
#include "platform/gameservices/LeaderboardScreen.h"
#include "platform/gameservices/SavedGamesScreen.h"
#include "platform/gameservices/ServicesJson.h"
#include "platform/gameservices/SignInSheet.h"

namespace engine {

class Runtime;

// What a request came to, as the client reads it.
struct ServicesReply {  // NOLINT(bugprone-exception-escape): nlohmann moves without throwing
    SavedGameRequestStatus status = SavedGameRequestStatus::InternalError;
    int httpStatus = 0;        // 0: no HTTP answer
    services_json::json body;  // the answer's object, {} when it had no body
    bool serverAway = false;   // not reached, silent, or unable to serve now: worth trying later
};

struct GameServices::State {
    using Done = std::function<void(const ServicesReply&)>;
    using Clock = std::chrono::steady_clock;

    struct OpenGame {
        SavedGameMetadata metadata;
        std::string data;
        double openedAt = 0;  // the engine's real time since which play counts on top of the metadata's
    };

    State(Runtime& runtimeOfClient, GameServices& client) : runtime(runtimeOfClient), owner(client) {}

    // A request to the server; `withSession` sends the session's token, and a 401 to it forgets
    // the session (revoked). `done` runs inside poll().
    void call(HttpMethod method, std::string target, std::string body, bool withSession, Done done);
    // Runs `answer` inside the next poll(): callbacks never run inside the call that asked.
    void answerLater(std::function<void()> answer) { answers.push_back(std::move(answer)); }

    void keepSession(const services_json::Session& session);
    // The interactive sign-in is over: the sheet closes and everyone waiting hears `success`.
    void endSignIn(bool success);
    void forgetSession();
    bool holdsSession() const { return !token.empty(); }

    // The saved games' bookkeeping.
    void opened(const SavedGameMetadata& metadata, std::string data);
    void put(const KeptSave& save, Done done);
    void sendCommit(const KeptSave& save, double madeAt, CommitCallback callback);
    std::optional<SavedGameMetadata> committed(const KeptSave& save, const ServicesReply& reply,
                                               std::optional<double> madeAt);
    void keepOffline(const KeptSave& save, double madeAt);
    void retryPending();
    void retryLater();

    // The services' screens.
    void refreshSavedGames();
    void createSavedGame(const std::string& name);
    // The screen closes and the game hears how; or only the game hears, once.
    void endSelection(SelectUIStatus status, const SavedGameMetadata& game);
    void endSelectionLater(SelectUIStatus status, const SavedGameMetadata& game = {});

    double realTime() const;
    std::string phrase(const std::string& name) const;

    Runtime& runtime;
    GameServices& owner;
    PreferencesStore* prefs = nullptr;
    bool initialized = false;
    bool activated = false;
    bool savedGames = false;

    std::string token;
    std::string player;
    bool authenticated = false;
    unsigned sessionEpoch = 0;  // moves on with every sign-in and sign-out

    std::unique_ptr<HttpLink> link;
    GameServicesEndpoint linkEndpoint;
    std::vector<std::function<void()>> answers;

    std::map<std::string, OpenGame> open;
    std::optional<KeptSaves> cache;    // the copy of each game last opened or committed
    std::optional<KeptSaves> pending;  // commits the server has not taken yet
    bool retrying = false;
    Clock::time_point nextRetry{};

    SignInSheet sheet;
    bool signingIn = false;
    unsigned signInAttempt = 0;  // an answer to an earlier attempt than this is ignored
    std::vector<AuthCallback> signInWaiting;

    LeaderboardScreen leaderboard;
    bool leaderboardOpen = false;

    SavedGamesScreen savedGamesScreen;
    bool selectionOpen = false;
    int selectionMax = 3;
    SelectCallback selectCallback;
    NewSaveData newSaveData;
};

}  // namespace engine
