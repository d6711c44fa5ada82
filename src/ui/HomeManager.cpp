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
void HomeManager::start() {}
void HomeManager::pseudoChange() {}
void HomeManager::ApplyNickName() {}
void HomeManager::LoadScene(const std::string&) {}
void HomeManager::GotoP1vsAI(engine::GameObject*) {}
void HomeManager::GotoP1vsAIScene(int) {}
void HomeManager::GotoP1vsAISceneWcards(int) {}
void HomeManager::GotoLocalP1vsP2(engine::GameObject*) {}
void HomeManager::GotoLocalP1vsP2Scene(int) {}
void HomeManager::GotoOnlineP1vsP2(engine::GameObject*) {}
void HomeManager::seeRank() {}
void HomeManager::GotoShop() {}
void HomeManager::GotoCards() {}
void HomeManager::UiOnOver(engine::GameObject*) {}
void HomeManager::UiOnClick(engine::GameObject*) {}
void HomeManager::UiOnExit(engine::GameObject*) {}
void HomeManager::UiOnHome(engine::GameObject*) {}
void HomeManager::RateAppBtn() {}
void HomeManager::showInfo(int) {}
void HomeManager::showConsole() {}
void HomeManager::gotoNotif() {}

void HomeManager::showCounter(engine::Text* label, long long value) {
    if (label) label->text = std::to_string(std::max(0LL, value));
}

void HomeManager::addCoins(int amount, int current) { showCounter(tunBarTxt.get(), 0LL + current + amount); }
void HomeManager::remCoins(int amount, int current) { showCounter(tunBarTxt.get(), 0LL + current - amount); }
void HomeManager::addExper(int amount, int current) { showCounter(expBarTxt.get(), 0LL + current + amount); }
void HomeManager::remExper(int amount, int current) { showCounter(expBarTxt.get(), 0LL + current - amount); }
void HomeManager::addMPs(int amount, int current) { showCounter(mpBarTxt.get(), 0LL + current + amount); }
void HomeManager::remMPs(int amount, int current) { showCounter(mpBarTxt.get(), 0LL + current - amount); }
