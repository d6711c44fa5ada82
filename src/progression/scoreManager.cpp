#include "progression/scoreManager.h"

#include <spdlog/spdlog.h>

#include "platform/core/Singleton.h"

void scoreManager::awake() { engine::registerNewest(Instance, *this); }

void scoreManager::winLose(bool haveWon, int nbrDestroyedUnit, const std::string& mode, bool localMulti) {
    if (estDejaPasse) return;
    estDejaPasse = true;
    spdlog::info("Match result not credited yet: won {}, {} units destroyed, mode {}, local {}", haveWon,
                 nbrDestroyedUnit, mode, localMulti);
}

int scoreManager::loseAmount(const std::string&, int) { return 0; }
