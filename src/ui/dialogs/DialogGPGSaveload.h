#pragma once
// The cloud save differs from the local progression: which one to keep.
#include "platform/core/InstanceSlot.h"
#include "ui/dialogs/DialogTemplate.h"

class DialogGPGSaveload : public DialogTemplate {
public:
    static inline engine::InstanceSlot<DialogGPGSaveload> Instance;

    void awake() override;
};
