#pragma once
// Home: the question whether to quit the application, asked by the back key with no dialog open;
// the back key, pressed again, quits.
#include "platform/core/InstanceSlot.h"
#include "ui/dialogs/DialogTemplate.h"

class DialogQuit : public DialogTemplate {
public:
    static inline engine::InstanceSlot<DialogQuit> Instance;

    void awake() override;
};
