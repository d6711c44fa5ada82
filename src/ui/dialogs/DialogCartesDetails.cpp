/*
 * Hands the dialog to its Instance slot; HomeDialog does the rest.
 */
#include "ui/dialogs/DialogCartesDetails.h"

#include "platform/core/Singleton.h"

void DialogCartesDetails::awake() { engine::registerNewest(Instance, *this); }
