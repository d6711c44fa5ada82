#pragma once
// The player store's developer test panel: buttons that credit and debit the currencies and
// reach the cloud component. Shown only while the store's testON is set.
#include "platform/ui/DevPanel.h"

class scoreManager;

class StoreTestPanel : public engine::DevPanel {
public:
    // The panel's layout is drawn for a screen this many units wide, and scaled to the real one.
    static constexpr float kLayoutWidth = 1150;

    engine::Ref<scoreManager> store;

    void onGui(Gui& gui) override;
};
