#pragma once
// Home: the weekly key chests and their coin and experience ranges.
#include "platform/core/InstanceSlot.h"
#include "ui/dialogs/DialogTemplate.h"

class DialogHebdo : public DialogTemplate {
public:
    static inline engine::InstanceSlot<DialogHebdo> Instance;

    void awake() override;
};
