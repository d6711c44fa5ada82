#pragma once
// Home: the six ranks and, for each, the range of its daily reward.
#include "platform/core/InstanceSlot.h"
#include "ui/dialogs/DialogTemplate.h"

class DialogRanks : public DialogTemplate {
public:
    static inline engine::InstanceSlot<DialogRanks> Instance;

    void awake() override;
};
