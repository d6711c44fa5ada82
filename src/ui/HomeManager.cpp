#include "ui/HomeManager.h"

#include <algorithm>
#include <string>

#include "platform/core/Singleton.h"

void HomeManager::awake() { engine::registerNewest(Instance, *this); }

void HomeManager::turnOffBt() {}

void HomeManager::remCoins(int amount, int currentCoins) {
    if (tunBarTxt) tunBarTxt->text = std::to_string(std::max(0, currentCoins - amount));
}
