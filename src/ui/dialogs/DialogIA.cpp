/*
 * Registers on awake; opening and closing are HomeDialog's.
 */
#include "ui/dialogs/DialogIA.h"

#include "platform/core/Singleton.h"

void DialogIA::awake() { engine::registerNewest(Instance, *this); }
