#pragma once
// Home: the online mode needs at least 2 MP and the player has fewer. The home screen stays
// usable behind it; closing it gives the online button its normal look.
#include "platform/core/InstanceSlot.h"
#include "ui/dialogs/HomeDialog.h"

class DialogAddMp : public HomeDialog {
public:
    static inline engine::InstanceSlot<DialogAddMp> Instance;

    DialogAddMp() : HomeDialog({.blocksHomeInput = false}) {}

    void awake() override;
};
