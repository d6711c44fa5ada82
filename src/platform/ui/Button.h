#pragma once
// A clickable control: runs its listeners on click while interactable. It tints its target
// graphic (the Graphic on its own object unless set) by state: normal, pressed, disabled.
#include "platform/core/Event.h"
#include "platform/input/PointerHandlers.h"
#include "platform/ui/Graphic.h"

namespace engine {

class Button : public Component, public IPointerClickHandler, public IPointerDownHandler, public IPointerUpHandler {
public:
    bool interactable = true;
    Event<> onClick;
    Color normalColor = Color::white();
    Color pressedColor{200, 200, 200, 255};
    Color disabledColor{200, 200, 200, 128};
    Ref<Graphic> targetGraphic;

    // Whether a click would run now (interactable, and not in a non-interactable group).
    bool isInteractable() const;
    void onPointerClick(PointerEventData&) override;
    void onPointerDown(PointerEventData&) override;
    void onPointerUp(PointerEventData&) override;
    bool pressed() const { return pressed_; }

    void update() override;

private:
    bool pressed_ = false;
};

}  // namespace engine
