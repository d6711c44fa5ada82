/*
 * Keeps a slider's value within its limits and moves the fill and handle to match. Pointer input
 * and the setters all end in assign, but only the path through setValue notifies listeners, and
 * only on a change.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/CanvasGroup.h"

namespace engine {

bool Slider::assign(float v) {
    // std::clamp needs its bounds in order, and sorting them here allows a minValue above
    // maxValue.
    v = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
    if (wholeNumbers) v = std::round(v);
    const bool changed = v != value_;
    value_ = v;
    refreshVisuals();
    return changed;
}

void Slider::setValue(float v) {
    if (assign(v)) onValueChanged.invoke(value_);
}

void Slider::setValueWithoutNotify(float v) { assign(v); }

float Slider::normalizedValue() const {
    // Equal limits would divide by zero, so they count as 0.
    return maxValue == minValue ? 0.0f : clamp01((value_ - minValue) / (maxValue - minValue));
}

void Slider::setNormalizedValue(float n) { setValue(lerp(minValue, maxValue, clamp01(n))); }

void Slider::onPointerDown(PointerEventData& data) { setFromPointer(data.position); }
void Slider::onDrag(PointerEventData& data) { setFromPointer(data.position); }

void Slider::setFromPointer(Vec2 screen) {
    const auto* rt = getComponent<RectTransform>();
    if (!rt || !interactable || !CanvasGroup::allowsInteraction(gameObject())) return;
    const Rect r = rt->screenRect();
    // A drag past either end is clamped and holds the limit.
    if (r.w > 0) setNormalizedValue((screen.x - r.x) / r.w);
}

// The limits are public fields, so a change to them reaches the visuals here.
void Slider::update() { refreshVisuals(); }

void Slider::refreshVisuals() {
    const float n = normalizedValue();
    if (RectTransform* fill = fillRect.get()) {
        fill->anchorMin = {0, 0};
        fill->anchorMax = {n, 1};
    }
    if (RectTransform* handle = handleRect.get()) {
        handle->anchorMin = {n, handle->anchorMin.y};
        handle->anchorMax = {n, handle->anchorMax.y};
    }
}

}  // namespace engine
