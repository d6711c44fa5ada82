#pragma once
// "SoloGame": player one against the computer.
namespace engine {
class Scene;
}

void buildSoloGameScene(engine::Scene& scene);
