#pragma once
// Home: the choice of the computer's level, with or without cards.
#include "platform/core/InstanceSlot.h"
#include "ui/dialogs/DialogTemplate.h"

class DialogIA : public DialogTemplate {
public:
    static inline engine::InstanceSlot<DialogIA> Instance;

    void awake() override;
};
