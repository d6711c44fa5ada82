#pragma once
// "restartintermediate": a short pause between a local-network battle and its rematch.
namespace engine {
class Scene;
}

void buildRestartIntermediateScene(engine::Scene& scene);
