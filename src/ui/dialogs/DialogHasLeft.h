#pragma once
// Network battle: the opponent has left; closing it ends the battle as a win unless it was over.
#include "platform/core/InstanceSlot.h"
#include "ui/dialogs/Dialog.h"

class GamePlateauManager;

class DialogHasLeft : public Dialog {
public:
    static inline engine::InstanceSlot<DialogHasLeft> Instance;

    engine::Ref<GamePlateauManager> gameManager;

    void awake() override;
    void Show() override;
    void Close() override;
    void justClose();

private:
    engine::Task closeThenAct();
};
