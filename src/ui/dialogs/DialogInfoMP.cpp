/*
 * Adds only its registration on awake to HomeDialog.
 */
#include "ui/dialogs/DialogInfoMP.h"

#include "platform/core/Singleton.h"

void DialogInfoMP::awake() { engine::registerNewest(Instance, *this); }
