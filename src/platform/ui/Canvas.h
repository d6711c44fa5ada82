#pragma once
// Root of a UI tree. Its reference resolution is scaled to the window (match width or height).
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {

class Canvas : public Component {
public:
    Vec2 referenceResolution{1920, 1080};
    float matchWidthOrHeight = 0.5f;  // 0 width, 1 height, blended logarithmically
    int sortingOrder = 0;             // higher canvases draw and take hits on top

    float scaleFactor() const;  // output pixels per reference pixel
    Vec2 size() const;          // the canvas size in reference pixels for the current screen
    Vec2 screenToCanvas(Vec2 screen) const;
    Vec2 canvasToScreen(Vec2 canvasPoint) const;
};

}  // namespace engine
