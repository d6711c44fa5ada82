#pragma once
// Battle: shown while the stored layout of the player's units is being restored.
#include "platform/core/InstanceSlot.h"
#include "ui/dialogs/DialogTemplate.h"

class DialogRecup : public DialogTemplate {
public:
    static inline engine::InstanceSlot<DialogRecup> Instance;

    void awake() override;
};
