#pragma once
// Registers every scene of the game with the scene manager.
namespace engine {
class SceneManager;
}

void registerGameScenes(engine::SceneManager& scenes);
