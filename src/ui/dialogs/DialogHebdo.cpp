#include "ui/dialogs/DialogHebdo.h"

#include "platform/core/Singleton.h"

void DialogHebdo::awake() { engine::registerNewest(Instance, *this); }
