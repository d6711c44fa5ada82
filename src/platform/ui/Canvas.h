#pragma once
// Root of a UI tree. Its reference resolution is scaled to the window (match width or height).
// The canvas fills the screen; a canvas below another one is a root of its own, drawn and hit
// by its own sorting order.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/CreationStamp.h"

namespace engine {

class UiRenderer;

class Canvas : public Component {
public:
    Vec2 referenceResolution{1920, 1080};
    float matchWidthOrHeight = 0.5f;  // 0 width, 1 height, blended logarithmically
    int sortingOrder = 0;             // higher canvases draw and take hits on top

    // Every canvas has a rectangle, so that children anchor to it.
    void awake() override;
    // An enabled canvas is drawn and hit by its engine's UI renderer.
    void onEnable() override;
    void onDisable() override;

    float scaleFactor() const;  // output pixels per reference pixel
    Vec2 size() const;          // the canvas size in reference pixels for the current screen
    Vec2 screenToCanvas(Vec2 screen) const;
    Vec2 canvasToScreen(Vec2 canvasPoint) const;
    std::uint64_t creationStamp() const { return stamp_.value(); }

private:
    CreationStamp stamp_;
    UiRenderer* ui_ = nullptr;  // the UI renderer it registered with
};

}  // namespace engine
