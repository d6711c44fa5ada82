#pragma once
// Fits the "MainMenu" stand-in to the window, now and after every resize.
namespace engine {
class GameObject;
}
struct MainMenuDefinition;

// `canvas` holds the menu's "background", "title", "chooseLevel" and level buttons.
void addMainMenuLayout(engine::GameObject& canvas, const MainMenuDefinition& definition);
