#pragma once
// "SoloGame": player one against the computer.
#include "scenes/SoloGameDefinition.h"

namespace engine {
class Scene;
}

// The parts a test may leave out; the game builds them all.
struct SoloGameParts {
    bool computerOpponent = true;
    bool tutorial = true;
};

// Reads assets/data/solo_game.json and builds every part; unusable data throws
// scenedata::SceneDataError before any object is made.
void buildSoloGameScene(engine::Scene& scene);
void buildSoloGameScene(const SoloGameDefinition& definition, SoloGameParts parts);
