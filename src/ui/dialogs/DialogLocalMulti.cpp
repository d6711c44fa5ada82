/*
 * Registers the dialog on awake and leaves its behaviour to HomeDialog.
 */
#include "ui/dialogs/DialogLocalMulti.h"

#include "platform/core/Singleton.h"

void DialogLocalMulti::awake() { engine::registerNewest(Instance, *this); }
