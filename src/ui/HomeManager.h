#pragma once
// The home screen manager, reduced to what the dialogs and the card collection reach: its input
// group, the reset of the pressed mode button, the coin display and the back key. The home screen
// fills in the rest (the counting animations among it).
#include "platform/core/Component.h"
#include "platform/core/InstanceSlot.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"

class HomeManager : public engine::Component {
public:
    static inline engine::InstanceSlot<HomeManager> Instance;

    // The home screen's controls, switched off as a whole while a dialog is open.
    engine::Ref<engine::CanvasGroup> inputGroup;
    // The coins shown; optional.
    engine::Ref<engine::Text> tunBarTxt;

    void awake() override;
    void update() override;
    // Gives the pressed mode button its normal image again.
    void turnOffBt();
    // Shows the coins after a debit of `amount` from `currentCoins`.
    void remCoins(int amount, int currentCoins);
    // The back key: quits when the quit question is open, else asks it.
    void escape();
};
