#pragma once
// The back key (Escape) of a battle screen: it presses the button that backs out of what is on
// screen, as the player's finger would. An open dialog or tutorial panel is closed through its
// closing button; with none open, the return button runs (leaving, or the question whether to).
// While a dialog without buttons is up (a layout being restored, the computer placing its
// units) the key does nothing, as the covered return button would.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/InstanceSlot.h"
#include "platform/ui/Button.h"

class Dialog;

class BattleBackKey : public engine::Component {
public:
    static inline engine::InstanceSlot<BattleBackKey> Instance;

    // The button each dialog or panel closes with, in the order they are tried.
    std::vector<engine::Ref<engine::Button>> closingButtons;
    // Dialogs that close by themselves: the key waits for them.
    std::vector<engine::Ref<Dialog>> busyDialogs;
    engine::Ref<engine::Button> returnButton;

    void awake() override;
    void update() override;
    // What one press of the key does; false when nothing could act.
    bool goBack();
};
