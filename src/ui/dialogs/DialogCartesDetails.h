#pragma once
// Card collection and shop: the details of one card with its buy button. The home screen's
// controls stay off while it is open.
#include "platform/core/InstanceSlot.h"
#include "ui/dialogs/DialogTemplate.h"

class DialogCartesDetails : public DialogTemplate {
public:
    static inline engine::InstanceSlot<DialogCartesDetails> Instance;

    void awake() override;
    void Show() override;
    void Close() override;
};
