#pragma once
// Home: the six ranks and, for each, the range of its daily reward.
#include "platform/core/InstanceSlot.h"
#include "ui/dialogs/HomeDialog.h"

class DialogRanks : public HomeDialog {
public:
    static inline engine::InstanceSlot<DialogRanks> Instance;

    void awake() override;
};
