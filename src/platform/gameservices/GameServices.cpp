// Neutral stand-in until the kwservices client is built: nothing signs in, every request fails
// inside the next poll(), and no screen opens.
#include "platform/gameservices/GameServices.h"

#include <utility>

#include "platform/core/EngineLocal.h"
#include "platform/core/Runtime.h"

namespace engine {

namespace {
const EngineLocal<std::unique_ptr<GameServices>> kClient;
}  // namespace

struct GameServices::State {
    explicit State(Runtime& runtimeOfClient) : runtime(runtimeOfClient) {}
    Runtime& runtime;
    std::vector<std::function<void()>> answers;
    bool activated = false;
    bool savedGames = false;
};

const char* toString(SavedGameRequestStatus status) {
    switch (status) {
    case SavedGameRequestStatus::Success: return "Success";
    case SavedGameRequestStatus::AuthenticationError: return "AuthenticationError";
    case SavedGameRequestStatus::BadInputError: return "BadInputError";
    case SavedGameRequestStatus::TimeoutError: return "TimeoutError";
    case SavedGameRequestStatus::InternalError: return "InternalError";
    case SavedGameRequestStatus::QueuedOffline: return "QueuedOffline";
    }
    return "InternalError";
}

std::optional<GameServicesConfig> GameServicesConfig::parse(const std::string&, std::string& error) {
    error = "not read in this build";
    return std::nullopt;
}

GameServicesConfig GameServicesConfig::load(const std::string&) { return {}; }

GameServices::GameServices() : state_(std::make_unique<State>(Runtime::current())) {
    state_->runtime.provide<GameServices>(this);
}

GameServices::~GameServices() {
    if (state_->runtime.service<GameServices>() == this) state_->runtime.provide<GameServices>(nullptr);
}

GameServices& GameServices::current() {
    std::unique_ptr<GameServices>& held = kClient.value();
    if (!held) held.reset(new GameServices());
    return *held;
}

GameServices* GameServices::existing() {
    return Runtime::exists() ? Runtime::current().service<GameServices>() : nullptr;
}

void GameServices::InitializeInstance(PreferencesStore&, bool enableSavedGames) {
    state_->savedGames = enableSavedGames;
}
void GameServices::Activate() { state_->activated = true; }
bool GameServices::activated() const { return state_->activated; }
bool GameServices::savedGamesEnabled() const { return state_->savedGames; }
bool GameServices::IsAuthenticated() const { return false; }
std::string GameServices::userName() const { return {}; }

void GameServices::Authenticate(bool, AuthCallback callback) {
    state_->answers.push_back([callback = std::move(callback)] { callback(false); });
}

void GameServices::SignOut() {}

void GameServices::OpenWithAutomaticConflictResolution(const std::string& filename, DataSource,
                                                       ConflictResolutionStrategy, OpenCallback callback) {
    SavedGameMetadata game;
    game.filename = filename;
    state_->answers.push_back(
        [callback = std::move(callback), game] { callback(SavedGameRequestStatus::AuthenticationError, game); });
}

void GameServices::ReadBinaryData(const SavedGameMetadata&, ReadCallback callback) {
    state_->answers.push_back(
        [callback = std::move(callback)] { callback(SavedGameRequestStatus::AuthenticationError, {}); });
}

void GameServices::CommitUpdate(const SavedGameMetadata& game, const SavedGameMetadataUpdate&,
                                std::vector<std::uint8_t>, CommitCallback callback) {
    state_->answers.push_back(
        [callback = std::move(callback), game] { callback(SavedGameRequestStatus::AuthenticationError, game); });
}

void GameServices::FetchAllSavedGames(DataSource, SavesCallback callback) {
    state_->answers.push_back(
        [callback = std::move(callback)] { callback(SavedGameRequestStatus::AuthenticationError, {}); });
}

void GameServices::Delete(const SavedGameMetadata&, std::function<void(SavedGameRequestStatus)> callback) {
    state_->answers.push_back(
        [callback = std::move(callback)] { callback(SavedGameRequestStatus::AuthenticationError); });
}

void GameServices::ReportScore(std::int64_t, const std::string&, ScoreCallback callback) {
    state_->answers.push_back([callback = std::move(callback)] { callback(false); });
}

void GameServices::LoadScores(const std::string&, int, LeaderboardCallback callback) {
    state_->answers.push_back(
        [callback = std::move(callback)] { callback(SavedGameRequestStatus::AuthenticationError, {}); });
}

void GameServices::ShowLeaderboardUI(const std::string&) {}

void GameServices::ShowSelectSavedGameUI(const std::string&, int, bool, bool, NewSaveData, SelectCallback callback) {
    state_->answers.push_back(
        [callback = std::move(callback)] { callback(SelectUIStatus::AuthenticationError, SavedGameMetadata{}); });
}

bool GameServices::screenOpen() const { return false; }
std::size_t GameServices::pendingCommits() const { return 0; }
std::size_t GameServices::requestsInFlight() const { return 0; }

void GameServices::poll() {
    std::vector<std::function<void()>> answers = std::move(state_->answers);
    state_->answers.clear();
    for (auto& answer : answers) answer();
}

}  // namespace engine
