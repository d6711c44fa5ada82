/*
 * Looks the loader up once at start and forwards scene requests to it.
 */
#include "ui/SimpleLoadButton.h"

#include <spdlog/spdlog.h>

void SimpleLoadButton::start() {
    loadScript.reset(SimpleSceneLoad::tagged());
    if (loadScript) return;
    spdlog::warn("SimpleLoadButton was unable to find loadScript!");
    // Stays false from here on, so a loader that appears later is not picked up.
    canLoad = false;
}

void SimpleLoadButton::LoadScene(const std::string& scene) {
    if (canLoad && loadScript) loadScript->LoadLevel(scene);
}

void SimpleLoadButton::LoadPreviousScene() {
    if (canLoad && loadScript) loadScript->LoadPreviousScene();
}
