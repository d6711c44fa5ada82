#pragma once
// Home: the choice between hosting and joining a local-network battle.
#include "platform/core/InstanceSlot.h"
#include "ui/dialogs/DialogTemplate.h"

class DialogLocalMulti : public DialogTemplate {
public:
    static inline engine::InstanceSlot<DialogLocalMulti> Instance;

    void awake() override;
};
