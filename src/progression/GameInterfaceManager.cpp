#include "progression/GameInterfaceManager.h"

#include <spdlog/spdlog.h>

#include "platform/core/Engine.h"
#include "platform/core/Singleton.h"

void GameInterfaceManager::awake() { engine::registerNewest(Instance, *this); }

void GameInterfaceManager::showEndGame() {
    engine::SceneManager& scenes = engine::Engine::current().scenes();
    if (!scenes.hasScene("MainMenu")) {
        spdlog::info("No end-of-match screen yet and no home screen to return to");
        return;
    }
    scenes.loadScene("MainMenu");
}
