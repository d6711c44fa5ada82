#include "services/GameServicesScript.h"

#include <spdlog/spdlog.h>

#include "platform/core/Singleton.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/PreferencesStore.h"

void GameServicesScript::awake() {
    if (engine::registerFirst(Instance, *this)) engine::dontDestroyOnLoad(gameObject());
}

void GameServicesScript::SigningIn() {
    spdlog::info("SigningIn: no game service in this build");
    SignInCallback(false);
}

void GameServicesScript::SignInCallback(bool success) {
    isAuthed = success;
    if (!success) {
        spdlog::info("[callback] Sign-in failed...");
        return;
    }
    engine::Engine::current().prefs().setInt(kSignInKey, 1);
    spdlog::info("[callback] Signed in!");
}

void GameServicesScript::SignOut() {
    GameServicesScript* services = Instance.get();
    if (!services) return;
    engine::Engine::current().prefs().setInt(kSignInKey, 0);
    services->isAuthed = false;
    spdlog::info("SignOut: signed out of the game services");
}

void GameServicesScript::reSignIn() {
    if (GameServicesScript* services = Instance.get()) services->SigningIn();
}

void GameServicesScript::ShowLeaderboardsUI() {
    spdlog::info("ShowLeaderboardsUI: no game service in this build; no leaderboard to show");
}

void GameServicesScript::SaveToCloud() { spdlog::info("SaveToCloud: no cloud service in this build; nothing saved"); }

void GameServicesScript::AddScoreToLeaderboard(const std::string& leaderboard, int score) {
    spdlog::info("AddScoreToLeaderboard: no game service in this build; {} not sent to {}", score, leaderboard);
}

void GameServicesScript::RemplacerDonneesActuelles() {
    spdlog::info("RemplacerDonneesActuelles: no cloud service in this build; nothing loaded");
}

void GameServicesScript::DonneesActuelles() {
    spdlog::info("DonneesActuelles: no cloud service in this build; no record to show");
}

void GameServicesScript::showUI() { spdlog::info("showUI: no game service in this build; no screen to show"); }
