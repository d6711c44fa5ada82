#pragma once
// "MainMenu": until the home screen exists, a title and the choice of the computer's level.
namespace engine {
class Scene;
}

void buildMainMenuScene(engine::Scene& scene);
