#pragma once
// "localMultiGame": a battle against the player of another device on the local network.
#include "scenes/LocalMultiGameDefinition.h"

namespace engine {
class Scene;
}

// The parts a test may leave out; the game builds them all.
struct LocalMultiGameParts {
    bool network = true;  // the network manager, discovery and the match controller
};

// Reads the battle's data and the local additions and builds every part; unusable data throws
// scenedata::SceneDataError before any object is made.
void buildLocalMultiGameScene(engine::Scene& scene);
void buildLocalMultiGameScene(const LocalMultiGameDefinition& definition, LocalMultiGameParts parts);
