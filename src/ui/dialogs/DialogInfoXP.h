#pragma once
// Home: what experience is and how it is earned.
#include "platform/core/InstanceSlot.h"
#include "ui/dialogs/HomeDialog.h"

class DialogInfoXP : public HomeDialog {
public:
    static inline engine::InstanceSlot<DialogInfoXP> Instance;

    void awake() override;
};
