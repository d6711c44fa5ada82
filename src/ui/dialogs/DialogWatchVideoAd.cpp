/*
 * Registers on awake; its HomeDialog setting leaves the mode button alone.
 */
#include "ui/dialogs/DialogWatchVideoAd.h"

#include "platform/core/Singleton.h"

void DialogWatchVideoAd::awake() { engine::registerNewest(Instance, *this); }
