#pragma once
// Home: the online mode needs at least 2 MP and the player has fewer.
#include "platform/core/InstanceSlot.h"
#include "ui/dialogs/DialogTemplate.h"

class DialogAddMp : public DialogTemplate {
public:
    static inline engine::InstanceSlot<DialogAddMp> Instance;

    void awake() override;
};
