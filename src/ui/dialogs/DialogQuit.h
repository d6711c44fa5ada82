#pragma once
// Home: the question whether to quit the application, asked by the back key with no dialog open;
// the back key, pressed again, quits. The base dialog's show and close: the home's controls stay
// off while it is open.
#include "platform/core/InstanceSlot.h"
#include "ui/dialogs/Dialog.h"

class DialogQuit : public Dialog {
public:
    static inline engine::InstanceSlot<DialogQuit> Instance;

    void awake() override;
};
