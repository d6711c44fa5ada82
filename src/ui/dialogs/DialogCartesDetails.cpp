#include "ui/dialogs/DialogCartesDetails.h"

#include "platform/core/Singleton.h"
#include "ui/HomeManager.h"

void DialogCartesDetails::awake() { engine::registerNewest(Instance, *this); }

void DialogCartesDetails::Show() {
    setHomeInput(false);
    DialogTemplate::Show();
}

void DialogCartesDetails::Close() {
    _isVisible = false;
    closeBox();
    if (HomeManager* home = HomeManager::Instance.get()) home->turnOffBt();
    setHomeInput(true);
    startTheEnd();
}
