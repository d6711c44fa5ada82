#pragma once
// Home: what coins are and how they are earned.
#include "platform/core/InstanceSlot.h"
#include "ui/dialogs/HomeDialog.h"

class DialogInfoGold : public HomeDialog {
public:
    static inline engine::InstanceSlot<DialogInfoGold> Instance;

    void awake() override;
};
