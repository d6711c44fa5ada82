#pragma once
// Home: what coins are and how they are earned.
#include "platform/core/InstanceSlot.h"
#include "ui/dialogs/DialogTemplate.h"

class DialogInfoGold : public DialogTemplate {
public:
    static inline engine::InstanceSlot<DialogInfoGold> Instance;

    void awake() override;
};
