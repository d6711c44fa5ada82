#pragma once
// A menu scene: the offer of a rewarded video. It gives no mode button back: none opened it.
#include "platform/core/InstanceSlot.h"
#include "ui/dialogs/HomeDialog.h"

class DialogWatchVideoAd : public HomeDialog {
public:
    static inline engine::InstanceSlot<DialogWatchVideoAd> Instance;

    DialogWatchVideoAd() : HomeDialog({.resetsModeButton = false}) {}

    void awake() override;
};
