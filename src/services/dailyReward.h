#pragma once
// The home screen's coin chest and MP gift buttons: a countdown refreshed every 5 s while an hour
// or more is left and every second below, the chest made live when it opens, and the reward
// sequences started on the reward panel.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "services/RewardController.h"

class dailyReward : public engine::Component {
public:
    bool onHomeDisplay = false;
    engine::Ref<engine::GameObject> rewardedUI, dailyCnRewardUI, HiddenBtn, openTxt1, dailyMpRewardUI, openTxt2;
    engine::Ref<engine::Text> rewardText, coinsTxt;
    bool runOnOneSec = false, runOnFiveSec = false, passedUpd2 = false;

    void awake() override;
    void start() override;
    void DailyRewardBtn();
    void DailyMPRewardBtn();
    // The countdown of `seconds` left, as the chest button shows it.
    static std::string countdownText(double seconds);

private:
    void updateEverySec();
    void refreshMpGift();
    void chestAvailable();
    void chestWaiting(double secondsLeft);
    void setChestLive(bool live);
    void refreshEvery(double rate);
    engine::Task coinSequence(int coins);
    engine::Task mpSequence(int mp);
    static void setActive(const engine::Ref<engine::GameObject>& object, bool active);

    engine::Ref<engine::Animator> chestAnimation_;
    engine::Ref<engine::Button> chestButton_;
    engine::Ref<RewardController> controller_;
    engine::Coroutine coinSequence_, mpSequence_;
};
