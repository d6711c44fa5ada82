/*
 * Activates its panel directly, with no animation and no visible flag.
 */
#include "ui/dialogs/DialogRetour.h"

#include "platform/core/Singleton.h"

void DialogRetour::awake() { engine::registerNewest(Instance, *this); }

void DialogRetour::Show() {
    if (DialogBox) DialogBox->setActive(true);
}
