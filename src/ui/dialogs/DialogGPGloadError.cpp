/*
 * Registers itself on awake and keeps DialogTemplate's show and close unchanged.
 */
#include "ui/dialogs/DialogGPGloadError.h"

#include "platform/core/Singleton.h"

void DialogGPGloadError::awake() { engine::registerNewest(Instance, *this); }
