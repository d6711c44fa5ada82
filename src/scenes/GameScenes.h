#pragma once
// Registers every scene of the game with the scene manager.
#include <string>
#include <vector>

#include "scenes/AppOptions.h"

namespace engine {
class SceneManager;
}

// The scenes read the command line's choices for this run (defaults without the app) from
// their registration, so that each engine keeps its own.
void registerGameScenes(engine::SceneManager& scenes, AppOptions options = {});

// The names registerGameScenes registers, for the command line's help and its errors.
std::vector<std::string> gameSceneNames();
