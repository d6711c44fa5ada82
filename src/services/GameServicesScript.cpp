#include "services/GameServicesScript.h"

#include <spdlog/spdlog.h>

#include "platform/core/Singleton.h"

void GameServicesScript::awake() {
    if (engine::registerFirst(Instance, *this)) engine::dontDestroyOnLoad(gameObject());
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
