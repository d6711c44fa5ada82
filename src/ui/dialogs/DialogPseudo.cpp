#include "ui/dialogs/DialogPseudo.h"

#include "platform/core/Singleton.h"

void DialogPseudo::awake() { engine::registerNewest(Instance, *this); }

void DialogPseudo::Show() {
    _isVisible = true;
    if (DialogBox) DialogBox->setActive(true);
}

void DialogPseudo::Close() {
    _isVisible = false;
    if (DialogBox) DialogBox->setActive(false);
}

void DialogPseudo::refuse(const std::string&) {}
