#pragma once
// Home: the choice between hosting and joining a local-network game.
#include "platform/core/InstanceSlot.h"
#include "ui/dialogs/HomeDialog.h"

class DialogLocalMulti : public HomeDialog {
public:
    static inline engine::InstanceSlot<DialogLocalMulti> Instance;

    void awake() override;
};
