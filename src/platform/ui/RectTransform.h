#pragma once
// Layout rectangle of a UI object, relative to its parent's rectangle (the canvas at the root).
// Units are canvas reference pixels, y up, like the world. The object's local scale applies
// around the pivot, to its rectangle and everything below it (grow and shrink animations
// shrink the hit area too).
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {

class Canvas;

class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};

    // Convenience: anchors at one point, a size and a position from that anchor.
    void place(Vec2 anchor, Vec2 position, Vec2 size);
    // Anchors spanning the whole parent, with margins.
    void stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);

    // The rectangle in the canvas's reference space (origin bottom-left).
    Rect canvasRect() const;
    // The rectangle on screen, output pixels, origin top-left.
    Rect screenRect() const;
    // Product of the local scales from the canvas down to this object.
    Vec2 canvasScale() const;
    Canvas* canvas() const;
};

}  // namespace engine
