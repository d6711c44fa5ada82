/*
 * Only registers the dialog on awake; DialogTemplate shows and closes it.
 */
#include "ui/dialogs/DialogGPGSaveload.h"

#include "platform/core/Singleton.h"

void DialogGPGSaveload::awake() { engine::registerNewest(Instance, *this); }
