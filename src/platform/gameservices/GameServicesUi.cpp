// The services' own leaderboard and saved-games screens, filled and answered by the client.
#include <spdlog/spdlog.h>

#include <algorithm>
#include <utility>

#include "platform/gameservices/GameServices.h"
#include "platform/gameservices/GameServicesState.h"
#include "platform/gameservices/ServicesNames.h"

namespace engine {

namespace {

using Status = SavedGameRequestStatus;

// Matches LeaderboardScreen::kRows, also 10: the screen drops entries past that, so a larger
// request would fetch rows that are not shown.
constexpr int kLeaderboardRows = 10;

// Why a request failed, in the player's words.
const char* failurePhrase(Status status) {
    // Returns a key for phrase(), not the text itself. Callers handle Success before they come
    // here, so it shares the general server error with InternalError and with a value outside the
    // enum.
    switch (status) {
    case Status::AuthenticationError: return "servicesNotSignedIn";
    case Status::BadInputError: return "servicesRefused";
    case Status::TimeoutError: return "servicesUnreachable";
    case Status::QueuedOffline: return "servicesKeptOffline";
    case Status::Success:
    case Status::InternalError: break;
    }
    return "servicesServerError";
}

}  // namespace

void GameServices::ShowLeaderboardUI(const std::string& leaderboardId) {
    State& s = *state_;
    s.leaderboardOpen = true;
    s.leaderboard.open(s.phrase("servicesLeaderboardTitle"), [&s] {
        s.leaderboardOpen = false;
        s.leaderboard.close();
    });
    // Without a session no request is sent; the screen stays open with the reason until the player
    // closes it.
    if (!s.holdsSession()) return s.leaderboard.showError(s.phrase("servicesNotSignedIn"));
    LoadScores(leaderboardId, kLeaderboardRows, [&s](Status status, const LeaderboardPage& page) {
        // The scores may arrive after the player has closed the screen, and an answer that finds
        // it closed is dropped.
        if (!s.leaderboardOpen) return;
        if (status == Status::Success) return s.leaderboard.show(page);
        s.leaderboard.showError(s.phrase(failurePhrase(status)));
    });
}

void GameServices::ShowSelectSavedGameUI(const std::string& title, int maxDisplayed, bool allowCreate, bool allowDelete,
                                         NewSaveData newSaveData, SelectCallback callback) {
    State& s = *state_;
    if (!s.savedGames) {
        spdlog::error("kwservices: the saved-games screen is asked for with saved games not enabled");
        return s.answerLater([callback = std::move(callback)] { callback(SelectUIStatus::InternalError, {}); });
    }
    // A selection still open is ended first, so that its callback gets an answer before
    // selectCallback is overwritten below.
    if (s.selectionOpen) s.endSelection(SelectUIStatus::UserClosedUI, {});
    s.selectionOpen = true;
    // Must not be negative: refreshSavedGames() casts it to std::size_t, where -1 would become a
    // huge limit and nothing would be trimmed.
    s.selectionMax = std::max(0, maxDisplayed);
    s.selectCallback = std::move(callback);
    s.newSaveData = std::move(newSaveData);
    SavedGamesScreen::Handlers handlers{
        [&s](const SavedGameMetadata& game) { s.endSelection(SelectUIStatus::SavedGameSelected, game); },
        [&s](const std::string& name) { s.createSavedGame(name); },
        [this, &s](const SavedGameMetadata& game) {
            Delete(game, [&s](Status status) {
                // A failed delete leaves the list as it was and shows the reason. In the other
                // cases the list is fetched again, which does nothing once the selection has
                // ended.
                if (status != Status::Success && s.selectionOpen)
                    return s.savedGamesScreen.showError(s.phrase(failurePhrase(status)));
                s.refreshSavedGames();
            });
        },
        [&s] { s.endSelection(SelectUIStatus::UserClosedUI, {}); }};
    s.savedGamesScreen.open(SavedGamesScreen::Options{title, s.selectionMax, allowCreate, allowDelete},
                            std::move(handlers));
    if (s.holdsSession()) return s.refreshSavedGames();
    // Nothing to choose from: the screen says why, and the game hears it at once.
    s.savedGamesScreen.showError(s.phrase("servicesNotSignedIn"));
    // The selection stays open so that the player can read the message, but the callback is taken
    // out now. Closing the screen later reaches endSelection() with no callback left, so the game
    // is not answered twice.
    s.endSelectionLater(SelectUIStatus::AuthenticationError);
}

void GameServices::State::refreshSavedGames() {
    if (!selectionOpen) return;
    owner.FetchAllSavedGames(DataSource::ReadNetworkOnly, [this](Status status, std::vector<SavedGameMetadata> games) {
        if (!selectionOpen) return;
        if (status != Status::Success) return savedGamesScreen.showError(phrase(failurePhrase(status)));
        // With a limit of 3 and 5 games fetched, the first 3 are kept, in the order they came.
        if (games.size() > static_cast<std::size_t>(selectionMax)) games.resize(static_cast<std::size_t>(selectionMax));
        savedGamesScreen.show(games);
    });
}

void GameServices::State::createSavedGame(const std::string& name) {
    if (!services_names::isSaveName(name)) return savedGamesScreen.showError(phrase("servicesSaveNameForm"));
    owner.OpenWithAutomaticConflictResolution(
        name, DataSource::ReadNetworkOnly, ConflictResolutionStrategy::UseLongestPlaytime,
        [this](Status status, const SavedGameMetadata& game) {
            if (!selectionOpen) return;
            if (status != Status::Success) return savedGamesScreen.showError(phrase(failurePhrase(status)));
            // The screen compares a new name only with the games it lists, which may have been
            // trimmed to the limit. A version other than 0 is taken to mean that the save already
            // exists, and stopping here keeps the commit below from overwriting it.
            if (game.version != 0) return savedGamesScreen.showError(phrase("servicesSaveExists"));
            // The game's data is asked for only once the name is known to be free; without a
            // newSaveData function the save starts with no bytes.
            owner.CommitUpdate(game, {}, newSaveData ? newSaveData() : std::vector<std::uint8_t>{},
                               [this](Status committed, const SavedGameMetadata&) {
                                   if (committed != Status::Success && selectionOpen)
                                       return savedGamesScreen.showError(phrase(failurePhrase(committed)));
                                   refreshSavedGames();
                               });
        });
}

void GameServices::State::endSelection(SelectUIStatus status, const SavedGameMetadata& game) {
    // Cleared first, so that list and create answers still under way find the selection ended. The
    // screen's close() does not run onClose, so the selection is not also reported as closed by
    // the player.
    selectionOpen = false;
    savedGamesScreen.close();
    endSelectionLater(status, game);
}

void GameServices::State::endSelectionLater(SelectUIStatus status, const SavedGameMetadata& game) {
    // Taking the callback out of the state gives each selection at most one answer. The status and
    // the metadata are captured by value, since the caller's game may be gone when the answer
    // runs.
    SelectCallback callback = std::exchange(selectCallback, nullptr);
    if (callback) answerLater([callback = std::move(callback), status, game] { callback(status, game); });
}

}  // namespace engine
