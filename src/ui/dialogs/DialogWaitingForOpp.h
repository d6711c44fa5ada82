#pragma once
// Local-network battle: up while the opponent is awaited; offers to join a host by its address
// when broadcast finds nobody, and shows a host's own addresses.
#include "platform/core/InstanceSlot.h"
#include "ui/dialogs/Dialog.h"

class DialogWaitingForOpp : public Dialog {
public:
    static inline engine::InstanceSlot<DialogWaitingForOpp> Instance;

    void awake() override;
    void Show() override;
    void Close() override;
};
