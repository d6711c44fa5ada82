#include "ui/HomeManager.h"

#include <algorithm>
#include <string>

#include "platform/core/Singleton.h"

void HomeManager::awake() { engine::registerNewest(Instance, *this); }

void HomeManager::turnOffBt() {}

void HomeManager::showCounter(engine::Text* label, long long value) {
    if (label) label->text = std::to_string(std::max(0LL, value));
}

void HomeManager::addCoins(int amount, int current) { showCounter(tunBarTxt.get(), 0LL + current + amount); }
void HomeManager::remCoins(int amount, int current) { showCounter(tunBarTxt.get(), 0LL + current - amount); }
void HomeManager::addExper(int amount, int current) { showCounter(expBarTxt.get(), 0LL + current + amount); }
void HomeManager::remExper(int amount, int current) { showCounter(expBarTxt.get(), 0LL + current - amount); }
void HomeManager::addMPs(int amount, int current) { showCounter(mpBarTxt.get(), 0LL + current + amount); }
void HomeManager::remMPs(int amount, int current) { showCounter(mpBarTxt.get(), 0LL + current - amount); }
