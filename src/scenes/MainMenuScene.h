#pragma once
// "MainMenu": until the home screen exists, a title, the choice of the computer's level and the
// home music.
namespace engine {
class Scene;
}

void buildMainMenuScene(engine::Scene& scene);
