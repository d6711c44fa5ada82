#pragma once
// The game services as the game sees them (kwservices, docs/kwservices.openapi.yaml): an account
// signed in silently with the session kept on this device or interactively through the services'
// own sign-in sheet, saved games by name with automatic conflict resolution, leaderboards, and
// the services' own leaderboard and saved-games screens. Each engine has its own client, polled
// at the start of its frames on the main thread: no request ever blocks a frame, and every
// callback runs inside poll() (never inside the call that made the request).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class PreferencesStore;

struct GameServicesEndpoint {
    std::string host = "127.0.0.1";
    std::uint16_t port = 5080;
    bool operator==(const GameServicesEndpoint&) const = default;
};

// Where the services are and what the game names in them: $XDG_CONFIG_HOME/artillery-battle/
// services.json (or ~/.config/...), else the game's assets/data/services.json.
struct GameServicesConfig {
    GameServicesEndpoint endpoint;
    std::string experienceLeaderboard = "kw_experience";

    // Strict JSON {"server": "HOST:PORT", "experienceLeaderboard": "ID"}; nullopt with the reason.
    static std::optional<GameServicesConfig> parse(const std::string& text, std::string& error);
    // The user's file when it exists and reads, else `assetDir`/data/services.json, else the
    // defaults above; a file that does not read is logged and skipped.
    static GameServicesConfig load(const std::string& assetDir);
};

struct GameServicesSettings {
    GameServicesConfig config;
    // When set, replaces config.endpoint (tests, and `kwbattle --services HOST:PORT`).
    std::optional<GameServicesEndpoint> endpointOverride;
    double requestTimeoutSeconds = 5.0;  // real time, per request
    double retrySeconds = 5.0;           // how often a save kept while offline is tried again
};

// The only value the game distinguishes is Success; the others say why, for the log.
enum class SavedGameRequestStatus {
    Success,
    AuthenticationError,  // not signed in, or the session was revoked
    BadInputError,        // the request broke the services' rules (name, record form, size)
    TimeoutError,         // no answer within the time-out
    InternalError,        // the server failed, answered garbage, or could not be reached
    QueuedOffline         // a commit kept on this device, sent once the server answers again
};
const char* toString(SavedGameRequestStatus status);

enum class DataSource { ReadCacheOrNetwork, ReadNetworkOnly };
enum class ConflictResolutionStrategy { UseLongestPlaytime };

struct SavedGameMetadata {
    std::string filename;
    std::string description;
    std::int64_t totalPlayedTimeMs = 0;
    std::int64_t version = 0;  // 0: not on the server yet
    std::int64_t lastModifiedUnixMs = 0;
    bool isOpen = false;  // opened by this client, so it may be read and committed
};

// A commit's change of the metadata; unset fields stay as they are. The played time of a commit
// also grows by the time this engine has run since the saved game was opened, so the conflict
// rule keeps the copy of the device that was played longer.
struct SavedGameMetadataUpdate {
    std::optional<std::string> description;
    std::optional<std::int64_t> playedTimeMs;
};

struct LeaderboardEntry {
    std::int64_t rank = 0;  // 1 is the best
    std::string name;
    std::int64_t score = 0;
};

struct LeaderboardPage {
    std::vector<LeaderboardEntry> top;       // best first
    std::optional<LeaderboardEntry> me;      // the signed-in player's row, if they scored
    std::vector<LeaderboardEntry> aroundMe;  // neighbours of `me`, `me` included, best first
};

enum class SelectUIStatus { SavedGameSelected, NewSaveCreated, UserClosedUI, AuthenticationError, InternalError };

class GameServices {
public:
    using AuthCallback = std::function<void(bool success)>;
    using OpenCallback = std::function<void(SavedGameRequestStatus, const SavedGameMetadata&)>;
    using ReadCallback = std::function<void(SavedGameRequestStatus, const std::vector<std::uint8_t>&)>;
    using CommitCallback = std::function<void(SavedGameRequestStatus, const SavedGameMetadata&)>;
    using ScoreCallback = std::function<void(bool success)>;
    using LeaderboardCallback = std::function<void(SavedGameRequestStatus, const LeaderboardPage&)>;
    using SavesCallback = std::function<void(SavedGameRequestStatus, const std::vector<SavedGameMetadata>&)>;
    using SelectCallback = std::function<void(SelectUIStatus, const SavedGameMetadata&)>;
    // The bytes a saved game created from the saved-games screen starts with.
    using NewSaveData = std::function<std::vector<std::uint8_t>()>;

    ~GameServices();
    GameServices(const GameServices&) = delete;
    GameServices& operator=(const GameServices&) = delete;

    // The current engine's client, made at first use (the engine then polls it each frame).
    static GameServices& current();
    // The current engine's client if one was made, else nullptr.
    static GameServices* existing();

    GameServicesSettings settings;

    // Configuration with saved games enabled, then initialise and activate: reads the session kept
    // in `prefs` (which must outlive the client; the engine's store). Idempotent.
    void InitializeInstance(PreferencesStore& prefs, bool enableSavedGames = true);
    void Activate();
    bool activated() const;
    bool savedGamesEnabled() const;

    // Signed in: a session is held and the server last accepted it.
    bool IsAuthenticated() const;
    std::string userName() const;  // the display name, "" when signed out
    // Silent: checks the kept session with the server (no sheet; false without a kept session).
    // Interactive: the sign-in sheet (display name and password; creates the account when the
    // name is new, else signs in). The callback runs once, inside poll().
    void Authenticate(bool silent, AuthCallback callback);
    // Revokes the session on the server (best effort) and forgets it on this device at once.
    void SignOut();
    // What the sign-in sheet's buttons do, reachable without the sheet for scripted runs: submit
    // the fields (`create`: "Create account"), or cancel. Nothing happens with no sign-in waiting.
    void submitSignIn(const std::string& name, const std::string& password, bool create);
    void cancelSignIn();
    bool signInWaiting() const;  // an interactive sign-in is waiting for the player

    void OpenWithAutomaticConflictResolution(const std::string& filename, DataSource source,
                                             ConflictResolutionStrategy strategy, OpenCallback callback);
    void ReadBinaryData(const SavedGameMetadata& game, ReadCallback callback);
    void CommitUpdate(const SavedGameMetadata& game, const SavedGameMetadataUpdate& update,
                      const std::vector<std::uint8_t>& data, CommitCallback callback);
    void FetchAllSavedGames(DataSource source, SavesCallback callback);
    void Delete(const SavedGameMetadata& game, std::function<void(SavedGameRequestStatus)> callback);

    void ReportScore(std::int64_t score, const std::string& leaderboardId, ScoreCallback callback);
    void LoadScores(const std::string& leaderboardId, int topCount, LeaderboardCallback callback);

    // The services' own screens, over every scene (they survive scene loads and close by their
    // buttons or the back key).
    void ShowLeaderboardUI(const std::string& leaderboardId);
    void ShowSelectSavedGameUI(const std::string& title, int maxDisplayed, bool allowCreate, bool allowDelete,
                               NewSaveData newSaveData, SelectCallback callback);
    bool screenOpen() const;

    // Commits kept on this device until the server takes them (they survive a restart).
    std::size_t pendingCommits() const;
    // Requests started and not answered yet.
    std::size_t requestsInFlight() const;

    // Runs the I/O that is ready and the callbacks of what has finished; never waits.
    void poll();

    struct State;

private:
    GameServices();
    std::unique_ptr<State> state_;
};

}  // namespace engine
