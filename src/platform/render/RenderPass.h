#pragma once
// Something drawn over the world sprites each frame (the UI); the render system runs its passes
// in the order they were added.
namespace engine {

class SceneManager;
class Renderer;

class RenderPass {
public:
    virtual ~RenderPass() = default;
    virtual void draw(SceneManager& scenes, Renderer& renderer) = 0;
};

}  // namespace engine
