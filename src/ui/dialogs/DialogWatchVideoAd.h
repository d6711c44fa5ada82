#pragma once
// A menu scene: the offer of a rewarded video.
#include "platform/core/InstanceSlot.h"
#include "ui/dialogs/DialogTemplate.h"

class DialogWatchVideoAd : public DialogTemplate {
public:
    static inline engine::InstanceSlot<DialogWatchVideoAd> Instance;

    void awake() override;
};
