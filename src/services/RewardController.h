#pragma once
// The reward panel of the home screen, reduced to what the timed rewards call: each start credits
// its amounts through the player store's animated adds and shows them; the chest, the sunburst
// and the counting up come with the panel itself.
#include <string>

#include "platform/core/Component.h"
#include "platform/ui/Text.h"

class RewardController : public engine::Component {
public:
    engine::Ref<engine::Text> rewardTxt, rewardTxt2, rewardTxt3, rewardTxt4;

    void StartCoinReward(int coinAmount);
    void StartMPReward(int amount);
    void StartKeyRewardC1(int coinAmount);
    void StartKeyRewardC2(int coinAmount, int xpAmount);
    void StartKeyRewardC3(int coinAmount, int xpAmount, int mpAmout);
    void exitReward();

    // The chest of the last start, 1 (green, coins) to 5 (gold); 0 before any.
    int lastCrate() const { return lastCrate_; }

private:
    void keyStep(int crate, int coins, int xp, int mp);
    static void show(const engine::Ref<engine::Text>& label, int amount);
    int lastCrate_ = 0;
};
