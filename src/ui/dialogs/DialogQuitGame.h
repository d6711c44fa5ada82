#pragma once
// Battle: leaving now costs experience; its buttons confirm through the battle manager or close it.
#include "platform/core/InstanceSlot.h"
#include "ui/dialogs/DialogTemplate.h"

class DialogQuitGame : public DialogTemplate {
public:
    static inline engine::InstanceSlot<DialogQuitGame> Instance;

    void awake() override;
};
