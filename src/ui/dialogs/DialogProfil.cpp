/*
 * Calls setGrade() before the panel opens; without a profile component the dialog opens all the
 * same.
 */
#include "ui/dialogs/DialogProfil.h"

#include "platform/core/Singleton.h"
#include "progression/profil.h"

void DialogProfil::awake() { engine::registerNewest(Instance, *this); }

void DialogProfil::Show() {
    if (auto* profile = getComponent<progression::profil>()) profile->setGrade();
    StandaloneDialog::Show();
}
