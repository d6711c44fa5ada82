#pragma once
// The home screen manager, reduced to what the dialogs reach (its input group and the reset of
// the pressed mode button) and the back key. The home screen fills in the rest.
#include "platform/core/Component.h"
#include "platform/core/InstanceSlot.h"
#include "platform/ui/CanvasGroup.h"

class HomeManager : public engine::Component {
public:
    static inline engine::InstanceSlot<HomeManager> Instance;

    // The home screen's controls, switched off as a whole while a dialog is open.
    engine::Ref<engine::CanvasGroup> inputGroup;

    void awake() override;
    void update() override;
    // Gives the pressed mode button its normal image again.
    void turnOffBt();
    // The back key: quits when the quit question is open, else asks it.
    void escape();
};
