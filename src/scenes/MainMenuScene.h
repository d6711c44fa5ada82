#pragma once
// "MainMenu", the home screen: the backdrop with its small battle and clouds, the player's
// nickname, currencies, experience and rank, the ways into each mode, the timed rewards, the
// settings, the dialogs and the home music.
namespace engine {
class Scene;
}

void buildMainMenuScene(engine::Scene& scene);
