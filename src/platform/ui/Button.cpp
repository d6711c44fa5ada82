/*
 * Turns pointer events into onClick and a tint refreshed each update; clicks, presses and colour
 * all depend on isInteractable(), so a group can switch them off together.
 */
#include "platform/ui/Button.h"

#include "platform/ui/CanvasGroup.h"

namespace engine {

bool Button::isInteractable() const { return interactable && CanvasGroup::allowsInteraction(gameObject()); }

void Button::onPointerClick(PointerEventData&) {
    if (isInteractable()) onClick.invoke();
}

void Button::onPointerDown(PointerEventData&) { pressed_ = isInteractable(); }
void Button::onPointerUp(PointerEventData&) { pressed_ = false; }

void Button::update() {
    if (!targetGraphic) targetGraphic.reset(getComponent<Graphic>());
    // Disabled outranks pressed, so a button switched off while held looks disabled.
    if (Graphic* g = targetGraphic.get())
        g->stateTint = !isInteractable() ? disabledColor : pressed_ ? pressedColor : normalColor;
}

}  // namespace engine
