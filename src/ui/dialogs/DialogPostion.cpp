/*
 * Registers on awake; DialogTemplate gives the show and the delayed close.
 */
#include "ui/dialogs/DialogPostion.h"

#include "platform/core/Singleton.h"

void DialogPostion::awake() { engine::registerNewest(Instance, *this); }
