#pragma once
// Draws the UI over the world: every active canvas in sorting order, each in hierarchy order
// (a parent before its children, later siblings on top), then the developer panels. Canvases
// and panels register here while they are enabled.
#include <vector>

#include "platform/render/RenderPass.h"

namespace engine {

class Canvas;
class DevPanel;

class UiRenderer : public RenderPass {
public:
    // The running engine's UI renderer; null when there is none.
    static UiRenderer* current();

    void draw(SceneManager& scenes, Renderer& renderer) override;

    void addCanvas(Canvas& canvas);
    void removeCanvas(Canvas& canvas);
    void addPanel(DevPanel& panel);
    void removePanel(DevPanel& panel);

    // Enabled canvases by sorting order, then creation (persistent scene first). Valid until
    // the next call.
    const std::vector<Canvas*>& canvasesInDrawOrder(SceneManager& scenes);
    // Enabled panels by creation (persistent scene first). Valid until the next call.
    const std::vector<DevPanel*>& panelsInDrawOrder(SceneManager& scenes);

private:
    std::vector<Canvas*> canvases_;
    std::vector<DevPanel*> panels_;
    std::vector<Canvas*> canvasOrder_;  // buffers kept between frames
    std::vector<DevPanel*> panelOrder_;
};

}  // namespace engine
