#pragma once
// The reward panel of the home screen: a chest opens over a turning sunburst and the amounts
// appear beside their icons. Each start credits its amounts through the player store's animated
// adds at once, so that the home's counters run up while the chest opens, then shows the chest
// after 0.05 s and the amounts after 1.05 s. The credit is never undone: closing the panel early
// only hides it.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"
#include "ui/sound/soundManager.h"

class RewardController : public engine::Component {
public:
    using Part = engine::Ref<engine::GameObject>;

    Part sunburst;
    Part coffreVert, coffreMarron, coffreBleu, coffreArgent, coffreOr;
    Part coinsUI, MpUI, coinsUI2, xpUI2, MpUI2;
    Part blocTexte1, blocTexte2, blocTexte3, blocTexte4;
    engine::Ref<engine::Text> rewardTxt, rewardTxt2, rewardTxt3, rewardTxt4;

    // The display steps, run by name after each start.
    void awake() override;

    void StartCoinReward(int coinAmount);
    void StartMPReward(int amount);
    void StartKeyRewardC1(int coinAmount);
    void StartKeyRewardC2(int coinAmount, int xpAmount);
    void StartKeyRewardC3(int coinAmount, int xpAmount, int mpAmout);
    void exitReward();

    // The chest of the last start, 1 (green, coins) to 5 (gold); 0 before any.
    int lastCrate() const { return lastCrate_; }

private:
    // One sequence at a time: a start drops what an earlier one still had to show.
    void begin(int crate);
    void hideParts();
    void creditShown(soundManager::Sound soundManager::*sound, int shown);
    void keyStep(int coins, int xp, int mp);
    void scheduleSteps(std::initializer_list<const char*> later);
    static void show(const engine::Ref<engine::Text>& label, int amount);

    int lastCrate_ = 0;
};
