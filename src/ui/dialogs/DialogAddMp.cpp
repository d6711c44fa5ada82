/*
 * Registers the dialog on awake; showing and closing come from HomeDialog.
 */
#include "ui/dialogs/DialogAddMp.h"

#include "platform/core/Singleton.h"

void DialogAddMp::awake() { engine::registerNewest(Instance, *this); }
