/*
 * Copies the button's state to the mark, only on a change.
 */
#include "ui/DisabledMark.h"

void DisabledMark::update() {
    if (!button || !mark) return;
    const bool disabled = !button->interactable;
    if (mark->activeSelf() != disabled) mark->setActive(disabled);
}
