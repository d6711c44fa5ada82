#include "services/RewardController.h"

#include "progression/scoreManager.h"

void RewardController::show(const engine::Ref<engine::Text>& label, int amount) {
    if (label) label->text = "+" + std::to_string(amount);
}

void RewardController::StartCoinReward(int coinAmount) {
    lastCrate_ = 1;
    show(rewardTxt, coinAmount);
    if (scoreManager* store = scoreManager::Instance.get()) store->animAdd(coinAmount, "coin");
}

void RewardController::StartMPReward(int amount) {
    lastCrate_ = 2;
    show(rewardTxt, amount);
    if (scoreManager* store = scoreManager::Instance.get()) store->animAdd(amount, "mp");
}

void RewardController::StartKeyRewardC1(int coinAmount) { keyStep(3, coinAmount, 0, 0); }
void RewardController::StartKeyRewardC2(int coinAmount, int xpAmount) { keyStep(4, coinAmount, xpAmount, 0); }
void RewardController::StartKeyRewardC3(int coinAmount, int xpAmount, int mpAmout) {
    keyStep(5, coinAmount, xpAmount, mpAmout);
}

void RewardController::keyStep(int crate, int coins, int xp, int mp) {
    lastCrate_ = crate;
    show(rewardTxt, coins);
    if (xp > 0) {
        show(rewardTxt2, coins);
        show(rewardTxt3, xp);
        if (mp > 0) show(rewardTxt4, mp);
    }
    scoreManager* store = scoreManager::Instance.get();
    if (!store) return;
    store->animAdd(coins, "coin");
    store->animAdd(xp, "expr");
    store->animAdd(mp, "mp");
}

void RewardController::exitReward() { gameObject().setActive(false); }
