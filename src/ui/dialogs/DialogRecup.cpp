/*
 * Registration only; DialogTemplate does the showing and the closing.
 */
#include "ui/dialogs/DialogRecup.h"

#include "platform/core/Singleton.h"

void DialogRecup::awake() { engine::registerNewest(Instance, *this); }
