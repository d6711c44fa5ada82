#pragma once
// Home: the weekly key chests and their coin and experience ranges, filled from the weekly
// reward tables each time it opens.
#include <array>

#include "platform/core/InstanceSlot.h"
#include "platform/ui/Text.h"
#include "ui/dialogs/HomeDialog.h"

class WeeklyRewardManager;

class DialogHebdo : public HomeDialog {
public:
    static inline engine::InstanceSlot<DialogHebdo> Instance;

    // The scene's weekly reward tables.
    engine::Ref<WeeklyRewardManager> tdmi;
    // Coins of chests 0, 1 and 2, then experience of chests 1 and 2.
    std::array<engine::Ref<engine::Text>, 5> hebdoTxt{};

    void awake() override;
    void Show() override;

private:
    void fillTexts();
};
