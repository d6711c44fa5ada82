#include "ui/dialogs/DialogIAplacing.h"

#include "platform/core/Singleton.h"

void DialogIAplacing::awake() { engine::registerNewest(Instance, *this); }

// Clears the flag after starting the end of close: the end reads it only after its wait.
void DialogIAplacing::Close() {
    closeBox();
    startTheEnd();
    _isVisible = false;
}
