/*
 * Writes the weekly reward ranges into five labels, then opens as a HomeDialog, so the panel never
 * appears with older figures.
 */
#include "ui/dialogs/DialogHebdo.h"

#include <string>

#include "platform/core/Singleton.h"
#include "services/WeeklyRewardManager.h"

namespace {

void showRange(const engine::Ref<engine::Text>& label, int minimum, int maximum) {
    if (label) label->text = std::to_string(minimum) + " - " + std::to_string(maximum);
}

}  // namespace

void DialogHebdo::awake() { engine::registerNewest(Instance, *this); }

void DialogHebdo::Show() {
    fillTexts();
    HomeDialog::Show();
}

void DialogHebdo::fillTexts() {
    // Without the reward tables the labels keep their text and the dialog still opens.
    if (!tdmi) return;
    const WeeklyRewardManager& weekly = *tdmi;
    for (int chest = 0; chest < 3; ++chest)
        showRange(hebdoTxt[static_cast<std::size_t>(chest)], weekly.GetMinCoinHebdoReward(chest),
                  weekly.GetMaxCoinHebdoReward(chest));
    // Chest 0 has no experience label, so chests 1 and 2 land on indices 3 and 4, right after the
    // three coin labels.
    for (int chest = 1; chest < 3; ++chest)
        showRange(hebdoTxt[static_cast<std::size_t>(chest) + 2], weekly.GetMinXPHebdoReward(chest),
                  weekly.GetMaxXPHebdoReward(chest));
}
