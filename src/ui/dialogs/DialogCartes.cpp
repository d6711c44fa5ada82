/*
 * Closes in a different order from DialogTemplate: hideAfterDelay() clears the visible flag
 * itself, after the wait, and hides without testing it.
 */
#include "ui/dialogs/DialogCartes.h"

#include "platform/core/Singleton.h"

void DialogCartes::awake() { engine::registerNewest(Instance, *this); }

void DialogCartes::Close() {
    closeBox();
    finishClose(hideAfterDelay());
}

engine::Task DialogCartes::hideAfterDelay() {
    co_await engine::wait(kEndDelay);
    _isVisible = false;
    if (DialogBox) DialogBox->setActive(false);
}
