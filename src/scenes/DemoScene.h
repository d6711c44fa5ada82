#pragma once
// "DemoScene": the local-notification test screen reached from the home's developer buttons.
namespace engine {
class Scene;
}

void buildDemoScene(engine::Scene& scene);
