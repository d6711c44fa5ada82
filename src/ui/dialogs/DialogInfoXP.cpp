/*
 * Nothing beyond registering on awake; HomeDialog runs the panel.
 */
#include "ui/dialogs/DialogInfoXP.h"

#include "platform/core/Singleton.h"

void DialogInfoXP::awake() { engine::registerNewest(Instance, *this); }
