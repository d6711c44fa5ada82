#pragma once
// Draws a frame: world sprites back to front under the main camera, then the UI canvases.
#include <string>

namespace engine {

class SceneManager;
class Renderer;

class RenderSystem {
public:
    // Loads the art manifest of the asset folder, so sprites resolve while scenes are built.
    explicit RenderSystem(std::string assetDir);
    void render(SceneManager& scenes, Renderer& renderer);
};

}  // namespace engine
