/*
 * A plain DialogTemplate that adds only its own Instance slot, filled in awake().
 */
#pragma once
// Reading the cloud save failed.
#include "platform/core/InstanceSlot.h"
#include "ui/dialogs/DialogTemplate.h"

class DialogGPGloadError : public DialogTemplate {
public:
    static inline engine::InstanceSlot<DialogGPGloadError> Instance;

    void awake() override;
};
