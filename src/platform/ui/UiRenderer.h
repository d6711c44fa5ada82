#pragma once
// Draws the UI over the world: every active canvas in sorting order, each in hierarchy order
// (a parent before its children, later siblings on top), then the developer panels.
namespace engine {

class SceneManager;
class Renderer;

void drawCanvases(SceneManager& scenes, Renderer& renderer);

}  // namespace engine
