#pragma once
// Battle: shown while the computer side places its units.
#include "platform/core/InstanceSlot.h"
#include "ui/dialogs/DialogTemplate.h"

class DialogIAplacing : public DialogTemplate {
public:
    static inline engine::InstanceSlot<DialogIAplacing> Instance;

    void awake() override;
    void Close() override;
};
