#pragma once
// Card collection and shop: the details of one card with its buy button. The home screen's
// controls stay off while it is open.
#include "platform/core/InstanceSlot.h"
#include "ui/dialogs/HomeDialog.h"

class DialogCartesDetails : public HomeDialog {
public:
    static inline engine::InstanceSlot<DialogCartesDetails> Instance;

    void awake() override;
};
