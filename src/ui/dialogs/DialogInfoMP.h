#pragma once
// Home: what MP are and how they are earned.
#include "platform/core/InstanceSlot.h"
#include "ui/dialogs/HomeDialog.h"

class DialogInfoMP : public HomeDialog {
public:
    static inline engine::InstanceSlot<DialogInfoMP> Instance;

    void awake() override;
};
