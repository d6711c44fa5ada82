#pragma once
// The home screen manager, reduced to what the dialogs and the card collection reach: its input
// group, the reset of the pressed mode button, the currency displays and the back key. The home
// screen fills in the rest: until then its counter animations show the value after the change at once.
#include <array>

#include "platform/core/Component.h"
#include "platform/core/InstanceSlot.h"
#include "platform/render/Sprite.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"

class HomeManager : public engine::Component {
public:
    static inline engine::InstanceSlot<HomeManager> Instance;

    // The home screen's controls, switched off as a whole while a dialog is open.
    engine::Ref<engine::CanvasGroup> inputGroup;
    // The coins, experience and MP shown; each optional.
    engine::Ref<engine::Text> tunBarTxt, expBarTxt, mpBarTxt;
    // The player's nickname; optional.
    engine::Ref<engine::Text> nickNameTxt;
    // The rank insignia, by rank coefficient.
    std::array<engine::Sprite, 6> rankLevels{};

    void awake() override;
    void update() override;
    // Gives the pressed mode button its normal image again.
    void turnOffBt();
    // Counter animations from the value before a change (`current`) by `amount`.
    void addCoins(int amount, int current);
    void remCoins(int amount, int current);
    void addExper(int amount, int current);
    void remExper(int amount, int current);
    void addMPs(int amount, int current);
    void remMPs(int amount, int current);
    // The back key: quits when the quit question is open, else asks it.
    void escape();

private:
    static void showCounter(engine::Text* label, long long value);
};
