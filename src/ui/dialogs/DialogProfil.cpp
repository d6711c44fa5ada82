#include "ui/dialogs/DialogProfil.h"

#include "platform/core/Singleton.h"

void DialogProfil::awake() { engine::registerNewest(Instance, *this); }

void DialogProfil::Show() {
    _isVisible = true;
    if (DialogBox) DialogBox->setActive(true);
}

void DialogProfil::Close() {
    _isVisible = false;
    if (DialogBox) DialogBox->setActive(false);
}
