#pragma once
// Draws a frame: world sprites back to front under the main camera, then the UI canvases.
#include <cstdint>
#include <string>

namespace engine {

class SceneManager;
class Renderer;

class RenderSystem {
public:
    // Loads the art manifest of the asset folder, so sprites resolve while scenes are built.
    explicit RenderSystem(std::string assetDir);
    void render(SceneManager& scenes, Renderer& renderer);

    // Sprites at or below this sorting order are the ground, kept between frames while unchanged.
    static constexpr int kGroundOrder = 0;

private:
    std::uint64_t groundKey_ = 0;  // what the kept ground shows
};

}  // namespace engine
