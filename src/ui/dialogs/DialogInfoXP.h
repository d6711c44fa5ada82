#pragma once
// Home: what experience is and how it is earned.
#include "platform/core/InstanceSlot.h"
#include "ui/dialogs/DialogTemplate.h"

class DialogInfoXP : public DialogTemplate {
public:
    static inline engine::InstanceSlot<DialogInfoXP> Instance;

    void awake() override;
};
