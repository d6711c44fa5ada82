#pragma once
// Battle: the result of the match. The caller fills winLoseText before Show; closing it, by
// whichever button, goes on to the end-of-match screen.
#include "platform/core/InstanceSlot.h"
#include "platform/ui/Text.h"
#include "ui/dialogs/DialogTemplate.h"

class DialogWinLose : public DialogTemplate {
public:
    static inline engine::InstanceSlot<DialogWinLose> Instance;

    engine::Ref<engine::Text> winLoseText;

    void awake() override;
    void Close() override;
};
