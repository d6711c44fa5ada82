#include "ui/HomeManager.h"

#include <algorithm>
#include <string>

#include "platform/core/Singleton.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "ui/dialogs/DialogQuit.h"

void HomeManager::awake() { engine::registerNewest(Instance, *this); }

void HomeManager::update() {
    if (engine::Input::getKeyDown(engine::Key::Back)) escape();
}

void HomeManager::escape() {
    DialogQuit* question = DialogQuit::Instance.get();
    if (!question) return;
    if (question->isVisible())
        engine::Engine::current().requestQuit();
    else
        question->Show();
}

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
