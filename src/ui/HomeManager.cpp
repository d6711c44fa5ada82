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

void HomeManager::remCoins(int amount, int currentCoins) {
    if (tunBarTxt) tunBarTxt->text = std::to_string(std::max(0, currentCoins - amount));
}
