#pragma once
// A horizontal slider, minimum on the left. A press or a drag on its rectangle sets the value
// under the pointer; the fill rectangle stretches to the value and the handle sits on it.
#include "platform/core/Event.h"
#include "platform/input/PointerHandlers.h"
#include "platform/ui/RectTransform.h"

namespace engine {

class Slider : public Component, public IPointerDownHandler, public IDragHandler {
public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    bool interactable = true;
    Ref<RectTransform> fillRect;    // anchored from the left edge to the value
    Ref<RectTransform> handleRect;  // anchored at the value
    Event<float> onValueChanged;

    float value() const { return value_; }
    // Clamps to the range (and rounds with wholeNumbers); listeners run when the value changes.
    void setValue(float v);
    void setValueWithoutNotify(float v);
    float normalizedValue() const;
    void setNormalizedValue(float n);

    void onPointerDown(PointerEventData& data) override;
    void onDrag(PointerEventData& data) override;
    // Keeps the fill and handle in step when the range changes.
    void update() override;

private:
    bool assign(float v);
    void setFromPointer(Vec2 screen);
    void refreshVisuals();
    float value_ = 0;
};

}  // namespace engine
