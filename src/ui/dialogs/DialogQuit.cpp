/*
 * Registers on awake and inherits directly from Dialog, not DialogTemplate.
 */
#include "ui/dialogs/DialogQuit.h"

#include "platform/core/Singleton.h"

void DialogQuit::awake() { engine::registerNewest(Instance, *this); }
