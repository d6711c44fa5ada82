#pragma once
// Shop: an exchange of MP needs more MP than the player has.
#include "platform/core/InstanceSlot.h"
#include "ui/dialogs/DialogTemplate.h"

class DialogNoMp : public DialogTemplate {
public:
    static inline engine::InstanceSlot<DialogNoMp> Instance;

    void awake() override;
};
