#pragma once
// The game's side of the game services: signs the player in (silently once they have signed in
// before), keeps the whole progression in one cloud saved game as a text record, offers to restore
// it when the cloud has played more matches than this device, and reports the experience to the
// leaderboard. Survives scene loads; the first instance is kept.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/InstanceSlot.h"
#include "platform/gameservices/GameServices.h"

class GameServicesScript : public engine::Component {
public:
    static inline engine::InstanceSlot<GameServicesScript> Instance;
    // 1 after a successful sign-in, 0 once the player signed out; absent before any sign-in.
    static constexpr const char* kSignInKey = "GPGpref";
    // The one saved game that holds the record.
    static constexpr const char* kSavedGameName = "QUILLMOORKWGAME";

    bool isAuthed = false;
    // The open under way is for a save, not a load.
    bool isSaving = false;
    std::string saveString;  // the last record written
    std::string loadString;  // the last record received
    // No sign-in preference existed at start: the first sign-in also loads the cloud record.
    bool IsFirstTime = false;

    void awake() override;
    void start() override;

    // Interactive sign-in, answered by SignInCallback (nothing to do when already signed in).
    void SigningIn();
    void SignInCallback(bool success);
    // Both on Instance, for the settings screen.
    static void SignOut();
    static void reSignIn();

    void check4SavegameOnCloud();
    void LoadFromCloud();
    // Writes the current record, when signed in.
    void SaveToCloud();
    // The record of the progression on this device.
    std::string DonneesActuelles() const;
    // Replaces the local progression with loadString, unless loadString is not a record.
    void RemplacerDonneesActuelles();

    // The board's id is a configuration value of the services (experienceLeaderboard).
    static void AddScoreToLeaderboard(const std::string& leaderboardId, std::int64_t score);
    static void ShowLeaderboardsUI();
    // The services' saved-games screen (developer test panel).
    void showUI();

    // The answers of the services, in the order a load or a save meets them.
    void OnSavedGameOpened(bool forSave, engine::SavedGameRequestStatus status, const engine::SavedGameMetadata& game);
    void OnSavedGameWritten(engine::SavedGameRequestStatus status, const engine::SavedGameMetadata& game);
    void LoadedSaveGame(engine::SavedGameRequestStatus status, const std::vector<std::uint8_t>& data);
    // Offers the restore when the received record counts more matches than this device.
    void MergeWith(const std::string& received);

private:
    void openSavedGame();
    void processCloudData(const std::vector<std::uint8_t>& data);
    // Writes fields 1 to 18 of a record already checked to be of the form.
    static void restoreFields(const std::string& record);
    static void replayCounters();
    static int matchesOnDevice();
};
