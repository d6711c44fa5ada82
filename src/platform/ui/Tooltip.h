#pragma once
// A short explanation of a UI element, shown in a shared bubble while the mouse rests on the
// element or a finger holds it. It stays a moment after the pointer leaves (a finger leaves as
// it lifts), so that it can be read.
#include <string>

#include "platform/core/Object.h"
#include "platform/input/PointerHandlers.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace engine {

class Tooltip : public Component, public IPointerEnterHandler, public IPointerExitHandler {
public:
    std::string text;
    Ref<RectTransform> bubble;  // a child of the canvas root, hidden until a tooltip shows
    Ref<Text> bubbleText;
    float showDelay = 0.5f;
    float lingerSeconds = 1.5f;

    void onPointerEnter(PointerEventData& data) override;
    void onPointerExit(PointerEventData& data) override;
    void update() override;
    void onDisable() override;
    bool showing() const;

private:
    void show();
    void hide();
    // Beside the element, towards the middle of the canvas, kept inside it.
    Vec2 bubbleCentre() const;

    bool over_ = false;
    float overSeconds_ = 0;
    float hideIn_ = -1;  // seconds until the tooltip goes once the pointer left; negative: none due
};

}  // namespace engine
