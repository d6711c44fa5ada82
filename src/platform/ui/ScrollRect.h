#pragma once
// A vertical scrolling list: its content, anchored at the top of this object's rectangle (the
// viewport, which masks it), moves with a drag, with the mouse wheel over it and with the Up and
// Down keys, never past either end. A control of the content that takes the keyboard focus is
// scrolled into view, and the arrows scroll on where the focus can go no further in view.
#include "platform/input/PointerHandlers.h"
#include "platform/ui/RectTransform.h"

namespace engine {

class ScrollRect : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    Ref<RectTransform> content;
    // Reference pixels one press of an arrow key moves.
    float keyStep = 160;
    // Reference pixels one notch of the mouse wheel moves.
    float wheelStep = 120;

    // How far the content is scrolled up from its top, in reference pixels.
    float offset() const { return offset_; }
    // Clamped to the scrollable range.
    void setOffset(float offset);
    // 0 when the content fits the viewport.
    float maxOffset() const;
    // Scrolls the least that shows all of `item` (a rectangle inside the content), or its top
    // where it is taller than the viewport.
    void scrollIntoView(const RectTransform& item);

    void onBeginDrag(PointerEventData& data) override;
    void onDrag(PointerEventData& data) override;
    void onEndDrag(PointerEventData& data) override;
    void update() override;

private:
    float pixelsPerUnit() const;
    float localUnit() const;
    GameObject* focusInContent() const;
    float offset_ = 0;
    Ref<GameObject> lastFocus_;
};

}  // namespace engine
