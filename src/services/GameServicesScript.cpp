/*
 * Signs the player in to the game services and carries the progression between the preferences
 * store and one saved game. Loading and saving both open that game first; the answer then either
 * commits a record built from the store, or reads the cloud's bytes and passes them down to
 * MergeWith. A loaded record only waits in loadString, and a dialog is shown if it counts more
 * matches than the device. Nothing in the store changes until RemplacerDonneesActuelles is called,
 * which checks the whole record before writing it. The services answer through callbacks, so those
 * that need this component hold a Ref and test it before use.
 */
#include "services/GameServicesScript.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <limits>
#include <optional>

#include "platform/core/Random.h"
#include "platform/core/Singleton.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/PreferencesStore.h"
#include "progression/scoreManager.h"
#include "services/CloudRecord.h"
#include "ui/dialogs/DialogGPGSaveload.h"
#include "ui/dialogs/DialogGPGloadError.h"

namespace {

using engine::SavedGameRequestStatus;

engine::PreferencesStore& prefs() { return engine::Engine::current().prefs(); }
engine::GameServices& services() { return engine::GameServices::current(); }

// Fields 1 to 6: the wins and losses of the three modes.
constexpr std::size_t kFirstResultField = 1;
constexpr std::size_t kLastResultField = 6;
// The tutorial's seen-marker, set by a restore: a restored player has played before.
constexpr const char* kTutorialSeenKey = "neplg";
constexpr int kTutorialSeenMin = 15;
constexpr int kTutorialSeenMax = 1350;

std::vector<std::uint8_t> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

template <class D>
void showDialog() {
    // Without an instance of the dialog the call does nothing, so callers need not know whether
    // the current scene has one.
    if (D::Instance) D::Instance->Show();
}

template <class D>
void closeDialog() {
    if (D::Instance) D::Instance->Close();
}

}  // namespace

void GameServicesScript::awake() {
    // The object is kept across scenes only if this component got the Instance slot; a later copy
    // goes away with its scene.
    if (engine::registerFirst(Instance, *this)) engine::dontDestroyOnLoad(gameObject());
}

void GameServicesScript::start() {
    engine::GameServices& client = services();
    client.InitializeInstance(prefs(), true);
    client.Activate();
    // The key has three states: absent, no sign-in has succeeded and the player has not signed
    // out; 1, sign in again at start; anything else, stay signed out. A first sign-in that fails
    // leaves it absent, so the next launch counts as a first time again.
    if (!prefs().hasKey(kSignInKey)) {
        IsFirstTime = true;
        SigningIn();
        return;
    }
    // Any other value: the player signed out, and stays out until they sign in again.
    if (prefs().getInt(kSignInKey, 0) != 1) return;
    IsFirstTime = false;
    // The answer may come after this component is gone, hence the Ref tested inside the callback
    // instead of a bare this.
    client.Authenticate(true, [self = engine::Ref<GameServicesScript>(this)](bool success) {
        if (self) self->SignInCallback(success);
    });
}

// ---- signing in and out ----

void GameServicesScript::SigningIn() {
    if (services().IsAuthenticated()) {
        prefs().setInt(kSignInKey, 1);
        prefs().save();
        return;
    }
    services().Authenticate(false, [self = engine::Ref<GameServicesScript>(this)](bool success) {
        if (self) self->SignInCallback(success);
    });
}

void GameServicesScript::SignInCallback(bool success) {
    if (!success) {
        // The stored key is left alone, since a failed sign-in is not a sign-out: with the key
        // absent or 1, the next start tries again.
        isAuthed = false;
        spdlog::info("[callback] Sign-in failed...");
        return;
    }
    prefs().setInt(kSignInKey, 1);
    prefs().save();
    isAuthed = true;
    spdlog::info("[callback] Signed in!");
    // Only when no sign-in choice was stored at start, as on a new device, is the cloud read
    // straight away, so that an earlier progression can be offered.
    if (IsFirstTime) LoadFromCloud();
}

void GameServicesScript::SignOut() {
    services().SignOut();
    // Writes 0 rather than removing the key: with no key, the next start would take the player for
    // a new one and sign them in again.
    prefs().setInt(kSignInKey, 0);
    prefs().save();
    if (GameServicesScript* script = Instance.get()) script->isAuthed = false;
}

void GameServicesScript::reSignIn() {
    if (GameServicesScript* script = Instance.get()) script->SigningIn();
}

// ---- the saved game ----

void GameServicesScript::check4SavegameOnCloud() { LoadFromCloud(); }

void GameServicesScript::LoadFromCloud() {
    spdlog::info("Loading game progress from the cloud.");
    isSaving = false;
    openSavedGame();
}

void GameServicesScript::SaveToCloud() {
    if (!isAuthed) {
        spdlog::info("Not authenticated!");
        return;
    }
    spdlog::info("Saving progress to the cloud... filename: {}", kSavedGameName);
    isSaving = true;
    openSavedGame();
}

// Loading and saving share this step because both ReadBinaryData and CommitUpdate need the
// metadata that the open hands back.
void GameServicesScript::openSavedGame() {
    // The open's purpose travels with it: a save asked for while a load is still opening must
    // not turn that load into a commit of this device's record.
    services().OpenWithAutomaticConflictResolution(
        kSavedGameName, engine::DataSource::ReadCacheOrNetwork, engine::ConflictResolutionStrategy::UseLongestPlaytime,
        [self = engine::Ref<GameServicesScript>(this), forSave = isSaving](SavedGameRequestStatus status,
                                                                           const engine::SavedGameMetadata& game) {
            if (self) self->OnSavedGameOpened(forSave, status, game);
        });
}

void GameServicesScript::OnSavedGameOpened(bool forSave, SavedGameRequestStatus status,
                                           const engine::SavedGameMetadata& game) {
    if (status != SavedGameRequestStatus::Success) {
        spdlog::warn("Error opening game: {}", engine::toString(status));
        return;
    }
    const engine::Ref<GameServicesScript> self(this);
    if (forSave) {
        // The record is built here, once the game is open, and not when the save was asked for, so
        // progress made in between is included.
        saveString = DonneesActuelles();
        services().CommitUpdate(game, engine::SavedGameMetadataUpdate{}, bytesOf(saveString),
                                [self](SavedGameRequestStatus written, const engine::SavedGameMetadata& saved) {
                                    if (self) self->OnSavedGameWritten(written, saved);
                                });
        return;
    }
    services().ReadBinaryData(game, [self](SavedGameRequestStatus read, const std::vector<std::uint8_t>& data) {
        if (self) self->LoadedSaveGame(read, data);
    });
}

void GameServicesScript::OnSavedGameWritten(SavedGameRequestStatus status, const engine::SavedGameMetadata& game) {
    if (status == SavedGameRequestStatus::Success)
        spdlog::info("Game {} written", game.description);
    else
        spdlog::warn("Error saving game: {}", engine::toString(status));
}

void GameServicesScript::LoadedSaveGame(SavedGameRequestStatus status, const std::vector<std::uint8_t>& data) {
    if (status != SavedGameRequestStatus::Success) {
        spdlog::warn("Error reading game: {}", engine::toString(status));
        // Tells the player that the load failed; loadString and the stored progression are not
        // touched.
        showDialog<DialogGPGloadError>();
        return;
    }
    spdlog::info("SaveGameLoaded, success={}", engine::toString(status));
    processCloudData(data);
}

void GameServicesScript::processCloudData(const std::vector<std::uint8_t>& data) {
    // Empty data is a normal case, a saved game that has never been written, so it is logged
    // without an error dialog.
    if (data.empty()) {
        spdlog::info("No data saved to the cloud yet...");
        return;
    }
    spdlog::info("Decoding cloud data from bytes.");
    const std::string text(data.begin(), data.end());
    spdlog::info("Merging with existing game progress.");
    MergeWith(text);
}

// Despite the name, no fields are combined: one whole record or the other stands, chosen by
// matches played. With 40 on the device and 55 in the cloud the dialog appears; with 55 on both it
// does not. Only field 0 is looked at here, and one that is not a number counts as 0; the full
// check waits until the restore.
void GameServicesScript::MergeWith(const std::string& received) {
    if (received.empty()) {
        spdlog::info("Loaded save string doesn't have any content");
        return;
    }
    // Kept in a member because the restore is a separate, later call that takes the record from
    // here. Each further load replaces it.
    loadString = received;
    // Otherwise this device's progression stands, and the next save overwrites the cloud's.
    if (matchesOnDevice() < cloud_record::matchesOf(loadString)) showDialog<DialogGPGSaveload>();
}

// ---- the record ----

int GameServicesScript::matchesOnDevice() {
    // Six 32-bit counters can add up to more than 32 bits hold, so the sum is made in 64 bits and
    // clamped only at the end. A counter with no stored value adds 0.
    std::int64_t matches = 0;
    for (std::size_t i = kFirstResultField; i <= kLastResultField; ++i)
        matches += prefs().getInt(cloud_record::fields()[i].key, 0);
    // Field 0 must stay a 32-bit int, however the counters were edited.
    return static_cast<int>(std::clamp<std::int64_t>(matches, std::numeric_limits<std::int32_t>::min(),
                                                     std::numeric_limits<std::int32_t>::max()));
}

// Writes the fields in table order, the order restoreFields relies on. Field 0 is computed rather
// than read: with 3 and 2 in fields 1 and 2 and zeros in 3 to 6, the record begins
// "5&3&2&0&0&0&0".
std::string GameServicesScript::DonneesActuelles() const {
    const auto& table = cloud_record::fields();
    std::string record = std::to_string(matchesOnDevice());
    for (std::size_t i = 1; i < table.size(); ++i) {
        const cloud_record::Field& field = table[i];
        record += '&';
        // Both hexadecimal and plain text go through the string branch and are copied as stored.
        // restoreFields makes the same split, so each value returns to the store with the type it
        // was read as.
        if (field.kind == cloud_record::FieldKind::Int)
            record += std::to_string(prefs().getInt(field.key, 0));
        else
            record += prefs().getString(field.key, "");
    }
    return record;
}

void GameServicesScript::RemplacerDonneesActuelles() {
    // Only a record from outside the game can be malformed: it is refused whole, never half
    // restored, and the progression on this device stays as it is.
    if (const std::optional<std::string> error = cloud_record::formError(loadString)) {
        spdlog::warn("The cloud record is not restored: {}", *error);
        closeDialog<DialogGPGSaveload>();
        showDialog<DialogGPGloadError>();
        return;
    }
    // Must come after the formError check, which guarantees the number of parts that restoreFields
    // indexes. The fields and the tutorial marker are then saved together by the one save below.
    restoreFields(loadString);
    prefs().setInt(kTutorialSeenKey, engine::Random::range(kTutorialSeenMin, kTutorialSeenMax + 1));
    prefs().save();
    // Runs after the save, so the restored values are already in the store when the counters are
    // replayed.
    replayCounters();
    closeDialog<DialogGPGSaveload>();
}

// Precondition: the record has passed formError. The parts are indexed by table position with no
// count check here, so a shorter record would be read past its end.
void GameServicesScript::restoreFields(const std::string& record) {
    const std::vector<std::string_view> parts = cloud_record::split(record);
    const auto& table = cloud_record::fields();
    // Starts at 1 because field 0 has no key of its own; matchesOnDevice works it out again from
    // the restored counters.
    for (std::size_t i = 1; i < table.size(); ++i) {
        const cloud_record::Field& field = table[i];
        if (field.kind == cloud_record::FieldKind::Int)
            prefs().setInt(field.key, cloud_record::parseInt(parts[i]).value_or(0));
        else
            prefs().setString(field.key, std::string(parts[i]));
    }
}

// The home screen's counters run to the restored values: one taken and one given back of each.
void GameServicesScript::replayCounters() {
    scoreManager* store = scoreManager::Instance.get();
    // Without a scoreManager only the replay is skipped; the restored values are already saved.
    if (!store) return;
    for (const char* kind : {"coin", "expr", "mp"}) {
        store->animRem(1, kind);
        store->animAdd(1, kind);
    }
}

// ---- leaderboard and screens ----

void GameServicesScript::AddScoreToLeaderboard(const std::string& leaderboardId, std::int64_t score) {
    // The result is only logged and the callback captures nothing, so it needs no Ref to this
    // component.
    services().ReportScore(score, leaderboardId, [](bool success) {
        if (success)
            spdlog::info("Reported score successfully");
        else
            spdlog::info("Failed to report score");
    });
}

void GameServicesScript::ShowLeaderboardsUI() {
    engine::GameServices& client = services();
    client.ShowLeaderboardUI(client.settings.config.experienceLeaderboard);
}

void GameServicesScript::showUI() {
    engine::GameServices& client = services();
    // Checked before the screen is asked for, so with saved games disabled the call ends with a
    // log line and nothing opens.
    if (!client.savedGamesEnabled()) {
        spdlog::error("Save Game client is null...");
        return;
    }
    client.ShowSelectSavedGameUI(
        client.userName() + "'s saves", 3, true, true,
        [self = engine::Ref<GameServicesScript>(this)] {
            // The record is built when the callback runs, so it holds the progression of that
            // moment; if this component is gone by then, the data is empty.
            return self ? bytesOf(self->DonneesActuelles()) : std::vector<std::uint8_t>{};
        },
        [](engine::SelectUIStatus, const engine::SavedGameMetadata&) {});
}
