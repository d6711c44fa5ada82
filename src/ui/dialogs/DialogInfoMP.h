#pragma once
// Home: what MP are and how they are earned.
#include "platform/core/InstanceSlot.h"
#include "ui/dialogs/DialogTemplate.h"

class DialogInfoMP : public DialogTemplate {
public:
    static inline engine::InstanceSlot<DialogInfoMP> Instance;

    void awake() override;
};
