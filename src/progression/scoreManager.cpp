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

void scoreManager::winLose(bool haveWon, int nbrDestroyedUnit, const std::string& humanIA, bool localMulti) {
    if (estDejaPasse) return;
    estDejaPasse = true;
    spdlog::info("Match result not credited yet: won {}, {} units destroyed, mode {}, local {}", haveWon,
                 nbrDestroyedUnit, humanIA, localMulti);
}

int scoreManager::loseAmount(const std::string&, int) { return 0; }
int scoreManager::getCurrentExper() { return currentExper = 0; }
int scoreManager::getCurrentMP() { return currentMP = 0; }
int scoreManager::getCurrentKeys() { return currentKeys = 0; }
void scoreManager::AddCoins(int) {}
void scoreManager::FirstTimeAddCoins(int) {}
void scoreManager::AddExper(int) {}
void scoreManager::RemoveExper(int) {}
void scoreManager::AddMPs(int) {}
void scoreManager::RemoveMPs(int) {}
void scoreManager::AddKeys(int) {}
void scoreManager::RemoveKeys(int) {}
void scoreManager::ResetKeys() {}
void scoreManager::animAdd(int, const std::string&) {}
void scoreManager::animRem(int, const std::string&) {}
void scoreManager::SaveToCloud() {}
void scoreManager::updateExprToGPG(int) {}
std::string scoreManager::inttohex(int) { return ""; }
int scoreManager::hextoint(const std::string&) { return 0; }
void scoreManager::testIsOn() { testON = !testON; }
int scoreManager::getRankCoef() { return 0; }
int scoreManager::getMaxRank(int) const { return 0; }
int scoreManager::getMinRank(int) const { return 0; }
void scoreManager::testWin(const std::string&) {}
void scoreManager::testLose(const std::string&) {}
