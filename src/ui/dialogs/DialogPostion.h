#pragma once
// Battle: the units are not all placed correctly, so the battle cannot start or the layout cannot be saved.
#include "platform/core/InstanceSlot.h"
#include "ui/dialogs/DialogTemplate.h"

class DialogPostion : public DialogTemplate {
public:
    static inline engine::InstanceSlot<DialogPostion> Instance;

    void awake() override;
};
