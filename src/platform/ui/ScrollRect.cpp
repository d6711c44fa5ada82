#include "platform/ui/ScrollRect.h"

#include <algorithm>

#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/FocusNavigator.h"

namespace engine {

namespace {

bool isBelow(const GameObject& ancestor, const GameObject* o) {
    for (; o; o = o->parent())
        if (o == &ancestor) return true;
    return false;
}

}  // namespace

float ScrollRect::maxOffset() const {
    const auto* viewport = gameObject().getComponent<RectTransform>();
    if (!content || !viewport) return 0;
    return std::max(0.0f, (content->canvasRect().h - viewport->canvasRect().h) / localUnit());
}

// Canvas units per unit of the content's position: the viewport may be scaled.
float ScrollRect::localUnit() const {
    const auto* viewport = gameObject().getComponent<RectTransform>();
    const float unit = viewport ? viewport->canvasScale().y : 1.0f;
    return unit > 0 ? unit : 1.0f;
}

void ScrollRect::setOffset(float offset) {
    offset_ = std::clamp(offset, 0.0f, maxOffset());
    if (content) content->anchoredPosition.y = offset_;
}

float ScrollRect::pixelsPerUnit() const {
    const auto* viewport = gameObject().getComponent<RectTransform>();
    const Canvas* canvas = viewport ? viewport->canvas() : nullptr;
    const float scale = canvas ? canvas->scaleFactor() : 1.0f;
    return (scale > 0 ? scale : 1.0f) * localUnit();
}

void ScrollRect::onBeginDrag(PointerEventData&) {}

// Screen y grows downwards: a finger moving up scrolls the content up, further down the list.
void ScrollRect::onDrag(PointerEventData& data) { setOffset(offset_ - data.delta.y / pixelsPerUnit()); }

void ScrollRect::onEndDrag(PointerEventData&) {}

// The arrows move the keyboard focus first: the list follows a focus that moved, and steps on
// only when the focus had nowhere to go in view (the next stops still lie outside it).
void ScrollRect::update() {
    GameObject* focused = focusInContent();
    const bool focusMoved = focused && focused != lastFocus_.get();
    // A dialog over the list keeps the keys for itself.
    if (!focusMoved && CanvasGroup::allowsInteraction(gameObject())) {
        if (Input::getKeyDown(Key::Down)) setOffset(offset_ + keyStep);
        if (Input::getKeyDown(Key::Up)) setOffset(offset_ - keyStep);
    }
    // The wheel turns the list under the mouse, a notch away from the user bringing earlier rows.
    const auto* viewport = gameObject().getComponent<RectTransform>();
    const float wheel = Input::mouseScrollDelta();
    if (wheel != 0 && viewport && viewport->screenRect().contains(Input::mousePosition()) &&
        CanvasGroup::allowsInteraction(gameObject()))
        setOffset(offset_ - wheel * wheelStep);
    if (const RectTransform* target = focusMoved ? focused->getComponent<RectTransform>() : nullptr)
        scrollIntoView(*target);
    lastFocus_.reset(focused);
    setOffset(offset_);  // the content may have grown or shrunk
}

GameObject* ScrollRect::focusInContent() const {
    const FocusNavigator* navigator = FocusNavigator::current();
    GameObject* focused = navigator && navigator->cueShown() ? navigator->focused() : nullptr;
    return content && focused && isBelow(content->gameObject(), focused) ? focused : nullptr;
}

void ScrollRect::scrollIntoView(const RectTransform& item) {
    const auto* viewport = gameObject().getComponent<RectTransform>();
    if (!viewport) return;
    const Rect view = viewport->canvasRect(), shown = item.canvasRect();
    // Canvas space has y up: past the bottom edge scrolls down the list, past the top scrolls up.
    if (shown.y < view.y) setOffset(offset_ + (view.y - shown.y) / localUnit());
    const Rect moved = item.canvasRect();
    if (moved.y + moved.h > view.y + view.h) setOffset(offset_ - (moved.y + moved.h - view.y - view.h) / localUnit());
}

}  // namespace engine
