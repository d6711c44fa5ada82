#include "progression/scoreManager.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "platform/core/Singleton.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/PreferencesStore.h"

namespace {

engine::PreferencesStore& prefs() { return engine::Engine::current().prefs(); }
constexpr const char* kCoinsKey = "tune";

}  // namespace

void scoreManager::awake() { engine::registerNewest(Instance, *this); }

int scoreManager::getCurrentCoins() {
    currentCoins = std::max(0, prefs().getInt(kCoinsKey, 0));
    return currentCoins;
}

void scoreManager::RemoveCoins(int amount) {
    const int coins = getCurrentCoins();
    if (amount < 0 || coins < amount) return;
    currentCoins = coins - amount;
    prefs().setInt(kCoinsKey, currentCoins);
    prefs().save();
}

void scoreManager::winLose(bool haveWon, int nbrDestroyedUnit, const std::string& mode, bool localMulti) {
    spdlog::info("Match result not credited yet: won {}, {} units destroyed, mode {}, local {}", haveWon,
                 nbrDestroyedUnit, mode, localMulti);
}

int scoreManager::loseAmount(const std::string&, int) { return 0; }
