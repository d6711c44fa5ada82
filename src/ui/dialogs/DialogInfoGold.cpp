/*
 * An informational panel: registration here, behaviour from HomeDialog.
 */
#include "ui/dialogs/DialogInfoGold.h"

#include "platform/core/Singleton.h"

void DialogInfoGold::awake() { engine::registerNewest(Instance, *this); }
