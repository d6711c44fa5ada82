#pragma once
// Battle: the list of the player's cards. Unlike the other dialogs its close keeps it counted as
// visible until the half second has passed, and the end of the close then hides it even when it
// was shown again meanwhile.
#include "platform/core/InstanceSlot.h"
#include "ui/dialogs/DialogTemplate.h"

class DialogCartes : public DialogTemplate {
public:
    static inline engine::InstanceSlot<DialogCartes> Instance;

    void awake() override;
    void Close() override;

private:
    engine::Task hideAfterDelay();
};
