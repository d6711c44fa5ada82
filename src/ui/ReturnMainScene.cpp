#include "ui/ReturnMainScene.h"

#include <spdlog/spdlog.h>

#include "platform/engine/Engine.h"

void ReturnMainScene::BackMain() {
    engine::SceneManager& scenes = engine::Engine::current().scenes();
    if (!scenes.hasScene("prematch")) {
        spdlog::error("ReturnMainScene - ERROR: matchmaking is not available in this version; staying in '{}'",
                      scenes.activeSceneName());
        return;
    }
    // Leaving the online room and its service belongs to the room service's client, not built yet.
    scenes.loadScene("prematch");
}
