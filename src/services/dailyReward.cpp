/*
 * Runs the home screen's daily coin chest and mp gift from the times DailyRewardManager keeps. A
 * repeating refresh asks it whether each reward is due and sets the buttons, texts and countdown
 * to match. A tap asks again, resets the time of that reward and starts a coroutine that opens the
 * reward panel and lets RewardController credit and show the amount.
 */
#include "services/dailyReward.h"

#include <cmath>
#include <cstdio>

#include "services/DailyRewardManager.h"

using QuillmoorGames::DailyRewardManager;

namespace {
constexpr const char* kRefresh = "updateEverySec";
constexpr const char* kChestState = "chestReady";
constexpr double kPanelDelay = 0.5;
}  // namespace

void dailyReward::awake() { bindInvokable(kRefresh, &dailyReward::updateEverySec); }

void dailyReward::setActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (object) object->setActive(active);
}

void dailyReward::start() {
    // A copy that is not on the home display schedules no refresh, so its chest and texts are left
    // as the scene has them.
    if (!onHomeDisplay) return;
    if (dailyCnRewardUI) {
        chestAnimation_ = dailyCnRewardUI->getComponent<engine::Animator>();
        chestButton_ = dailyCnRewardUI->getComponent<engine::Button>();
    }
    if (rewardedUI) controller_ = rewardedUI->getComponent<RewardController>();
    setActive(rewardedUI, false);
    setActive(openTxt1, false);
    setActive(openTxt2, false);
    setActive(HiddenBtn, false);
    setChestLive(false);
    // These two flags must agree with the five-second rate scheduled below, as chestWaiting reads
    // them to decide whether to change it.
    runOnFiveSec = true;
    runOnOneSec = false;
    invokeRepeating(kRefresh, 0.1, 5);
}

void dailyReward::setChestLive(bool live) {
    if (chestAnimation_) {
        chestAnimation_->setEnabled(live);
        // The state is played only if the animator has it, and only after the animator has been
        // enabled.
        if (live && chestAnimation_->states.count(kChestState)) chestAnimation_->play(kChestState);
    }
    if (chestButton_) chestButton_->interactable = live;
}

void dailyReward::refreshEvery(double rate) {
    runOnFiveSec = rate > 1;
    runOnOneSec = !runOnFiveSec;
    // The old repeat is cancelled first, or the refresh would run at both rates.
    cancelInvoke(kRefresh);
    invokeRepeating(kRefresh, rate, rate);
}

void dailyReward::updateEverySec() {
    DailyRewardManager* clock = DailyRewardManager::Instance.get();
    // Without the manager the display stays as it is until a later refresh finds one; the methods
    // called below use it without a test of their own.
    if (!clock) return;
    refreshMpGift();
    if (clock->CanRewardNow())
        chestAvailable();
    else
        chestWaiting(clock->TimeUntilNextReward());
}

void dailyReward::refreshMpGift() {
    if (!DailyRewardManager::Instance->CanMPRewardNow()) {
        setActive(dailyMpRewardUI, false);
        setActive(openTxt2, false);
    } else if (dailyMpRewardUI && !dailyMpRewardUI->activeSelf()) {
        setActive(dailyMpRewardUI, true);
        setActive(openTxt2, true);
    }
}

void dailyReward::chestAvailable() {
    // The refresh goes on while the chest is open, so this flag limits the setup to the first one
    // that finds it open. chestWaiting and a tap clear it for the next opening.
    if (passedUpd2) return;
    passedUpd2 = true;
    DailyRewardManager::Instance->CancelAll();
    if (rewardText) rewardText->text.clear();
    setChestLive(true);
    setActive(HiddenBtn, false);
    setActive(openTxt1, true);
}

void dailyReward::chestWaiting(double secondsLeft) {
    passedUpd2 = false;
    setChestLive(false);
    setActive(HiddenBtn, true);
    setActive(openTxt1, false);
    // The countdown shows seconds only below an hour, so it needs the one-second rate only there:
    // 3600 s left keeps the five-second rate, 3599 s changes it. The flags make that change happen
    // once, not at each refresh.
    const bool hourOrMore = secondsLeft >= 3600;
    if (hourOrMore && !runOnFiveSec) refreshEvery(5);
    if (!hourOrMore && !runOnOneSec) refreshEvery(1);
    if (rewardText) rewardText->text = countdownText(secondsLeft);
}

std::string dailyReward::countdownText(double seconds) {
    // Parts of a second are dropped and a time already past counts as 0. So 3725.9 gives "1H
    // 02min", 725 gives "12 min 5 s" and -3 gives "0 s".
    const long long total = std::max(0LL, static_cast<long long>(std::floor(seconds)));
    const long long hours = total / 3600, minutes = total / 60 % 60, secs = total % 60;
    char text[48];
    if (hours > 0)
        std::snprintf(text, sizeof text, "%lldH %02lldmin", hours, minutes);
    else if (minutes > 0)
        std::snprintf(text, sizeof text, "%lld min %lld s", minutes, secs);
    else
        std::snprintf(text, sizeof text, "%lld s", secs);
    return text;
}

void dailyReward::DailyRewardBtn() {
    DailyRewardManager* clock = DailyRewardManager::Instance.get();
    // A second tap in the same frame, or one on a chest not yet open, grants nothing.
    if (!clock || !clock->CanRewardNow()) return;
    setChestLive(false);
    setActive(HiddenBtn, true);
    setActive(openTxt1, false);
    passedUpd2 = false;
    // Reset before the coroutine starts, so the next reward's time does not depend on the panel
    // opening.
    clock->ResetNextRewardTime();
    if (mpSequence_.running()) stopCoroutine(mpSequence_);
    coinSequence_ = startCoroutine(coinSequence(clock->GetRandomReward()));
}

void dailyReward::DailyMPRewardBtn() {
    DailyRewardManager* clock = DailyRewardManager::Instance.get();
    if (!clock || !clock->CanMPRewardNow()) return;
    setActive(dailyMpRewardUI, false);
    setActive(openTxt2, false);
    clock->ResetNextMPRewardTime();
    if (coinSequence_.running()) stopCoroutine(coinSequence_);
    mpSequence_ = startCoroutine(mpSequence(clock->DailyMpoints));
}

engine::Task dailyReward::coinSequence(int coins) {
    // Hiding the panel first closes one left open by an earlier reward, so it visibly opens again
    // after the wait.
    setActive(rewardedUI, false);
    co_await engine::wait(kPanelDelay);
    setActive(rewardedUI, true);
    if (controller_) controller_->StartCoinReward(coins);
}

engine::Task dailyReward::mpSequence(int mp) {
    setActive(rewardedUI, false);
    co_await engine::wait(kPanelDelay);
    setActive(rewardedUI, true);
    // The amount was read from the manager at the tap, before the wait, and is credited only here.
    if (controller_) controller_->StartMPReward(mp);
}
