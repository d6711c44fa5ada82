#pragma once
// Draws a frame: world sprites back to front under the main camera, then the UI canvases.
#include <string>

namespace engine {

class SceneManager;
class Renderer;

class RenderSystem {
public:
    explicit RenderSystem(std::string assetDir);
    void render(SceneManager& scenes, Renderer& renderer);

private:
    std::string assetDir_;
};

}  // namespace engine
