#pragma once
// Shop: an exchange of MP needs more MP than the player has. It comes to the front of its
// siblings as it opens, because the shop's own panels may lie above it.
#include "platform/core/InstanceSlot.h"
#include "ui/dialogs/HomeDialog.h"

class DialogNoMp : public HomeDialog {
public:
    static inline engine::InstanceSlot<DialogNoMp> Instance;

    DialogNoMp() : HomeDialog({.blocksHomeInput = false}) {}

    void awake() override;
    void Show() override;
};
