#pragma once
// Home: the choice of the computer's level, with or without cards.
#include "platform/core/InstanceSlot.h"
#include "ui/dialogs/HomeDialog.h"

class DialogIA : public HomeDialog {
public:
    static inline engine::InstanceSlot<DialogIA> Instance;

    void awake() override;
};
