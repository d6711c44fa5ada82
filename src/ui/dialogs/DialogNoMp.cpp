/*
 * Repeats DialogTemplate's show with Focus() in between, before the panel appears.
 */
#include "ui/dialogs/DialogNoMp.h"

#include "platform/core/Singleton.h"

void DialogNoMp::awake() { engine::registerNewest(Instance, *this); }

void DialogNoMp::Show() {
    _isVisible = true;
    Focus();
    showBox();
}
