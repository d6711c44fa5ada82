/*
 * Registers on awake, so that other code can open it through Instance.
 */
#include "ui/dialogs/DialogRanks.h"

#include "platform/core/Singleton.h"

void DialogRanks::awake() { engine::registerNewest(Instance, *this); }
