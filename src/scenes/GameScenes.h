#pragma once
// Registers every scene of the game with the scene manager.
#include "scenes/AppOptions.h"

namespace engine {
class SceneManager;
}

void registerGameScenes(engine::SceneManager& scenes);

// The command line's choices for this run; defaults when the game runs without the app.
AppOptions& appOptions();
