/*
 * Plays the chest sequences of the reward panel from a table of named display steps. Awake binds
 * each row of the table as an invokable; a start then clears the panel, writes and credits the
 * amounts, and schedules the chest step and the amount steps by name. Steps can hide what others
 * show, so their order matters as well as their delay.
 */
#include "services/RewardController.h"

#include <array>
#include <vector>

#include "progression/scoreManager.h"

namespace {

using Field = RewardController::Part RewardController::*;

constexpr double kChestDelay = 0.05;
constexpr double kAmountsDelay = 1.05;

// A display step: what it hides, then what it shows, in that order.
struct DisplayStep {
    // Both the name bound in awake and the one passed to invoke, so it must match the strings in
    // kChestSteps and scheduleSteps.
    const char* name;
    std::vector<Field> hides, shows;
};

// The size must follow the number of rows: with a larger size the rows left over would have a null
// name, which awake would still bind.
const std::array<DisplayStep, 14> kSteps{{
    {"openCrate1", {}, {&RewardController::coffreVert}},
    {"openCrate2", {}, {&RewardController::coffreMarron}},
    {"openCrate3", {}, {&RewardController::coffreBleu}},
    {"openCrate4", {}, {&RewardController::coffreArgent}},
    {"openCrate5", {}, {&RewardController::coffreOr}},
    {"activeText1",
     {&RewardController::blocTexte2, &RewardController::blocTexte3, &RewardController::blocTexte4},
     {&RewardController::blocTexte1}},
    {"activeText2", {}, {&RewardController::blocTexte2}},
    {"activeText3", {}, {&RewardController::blocTexte3}},
    {"activeText4", {}, {&RewardController::blocTexte4}},
    {"showCoins",
     {&RewardController::coinsUI2, &RewardController::MpUI, &RewardController::MpUI2, &RewardController::xpUI2},
     {&RewardController::coinsUI}},
    {"showCoins2",
     {&RewardController::MpUI, &RewardController::MpUI2, &RewardController::xpUI2},
     {&RewardController::coinsUI, &RewardController::coinsUI2}},
    {"showMP",
     {&RewardController::coinsUI, &RewardController::coinsUI2, &RewardController::xpUI2, &RewardController::MpUI2},
     {&RewardController::MpUI}},
    {"showMP2",
     {&RewardController::blocTexte1, &RewardController::coinsUI, &RewardController::MpUI},
     {&RewardController::MpUI2}},
    {"showXP",
     {&RewardController::blocTexte1, &RewardController::coinsUI, &RewardController::MpUI},
     {&RewardController::xpUI2}},
}};

// Everything the panel shows over its backdrop.
const std::array<Field, 15> kParts{
    &RewardController::sunburst,   &RewardController::coffreVert,   &RewardController::coffreMarron,
    &RewardController::coffreBleu, &RewardController::coffreArgent, &RewardController::coffreOr,
    &RewardController::blocTexte1, &RewardController::blocTexte2,   &RewardController::blocTexte3,
    &RewardController::blocTexte4, &RewardController::coinsUI,      &RewardController::MpUI,
    &RewardController::MpUI2,      &RewardController::coinsUI2,     &RewardController::xpUI2,
};

// Slot 0 is a filler, so that crate numbers index the table directly: crate 3 gives openCrate3.
const std::array<const char*, 6> kChestSteps{"", "openCrate1", "openCrate2", "openCrate3", "openCrate4", "openCrate5"};

void setActive(const RewardController::Part& part, bool active) {
    if (part) part->setActive(active);
}

}  // namespace

void RewardController::awake() {
    // The table has static storage, so the reference each lambda keeps stays valid after awake
    // returns.
    for (const DisplayStep& step : kSteps)
        bindInvokable(step.name, [this, &step] {
            for (Field field : step.hides) setActive(this->*field, false);
            for (Field field : step.shows) setActive(this->*field, true);
        });
}

void RewardController::show(const engine::Ref<engine::Text>& label, int amount) {
    if (label) label->text = "+" + std::to_string(amount);
}

void RewardController::hideParts() {
    // Drops the steps still waiting; otherwise one from an earlier start could switch its parts on
    // over the new reward.
    cancelInvoke();
    for (Field field : kParts) setActive(this->*field, false);
}

void RewardController::begin(int crate) {
    hideParts();
    // Must be set before scheduleSteps runs, which picks the chest step by this number.
    lastCrate_ = crate;
}

void RewardController::scheduleSteps(std::initializer_list<const char*> later) {
    invoke(kChestSteps[static_cast<std::size_t>(lastCrate_)], kChestDelay);
    for (const char* step : later) invoke(step, kAmountsDelay);
}

void RewardController::creditShown(soundManager::Sound soundManager::*sound, int shown) {
    soundManager::play(sound);
    // The sunburst is among the parts begin has just hidden, so each start has to switch it on
    // again.
    setActive(sunburst, true);
    show(rewardTxt, shown);
}

void RewardController::StartCoinReward(int coinAmount) {
    begin(1);
    creditShown(&soundManager::rewarded, coinAmount);
    // With no scoreManager the sequence still plays, but nothing is credited.
    if (scoreManager* store = scoreManager::Instance.get()) store->animAdd(coinAmount, "coin");
    scheduleSteps({"activeText1", "showCoins"});
}

void RewardController::StartMPReward(int amount) {
    begin(2);
    creditShown(&soundManager::rewardedmp, amount);
    if (scoreManager* store = scoreManager::Instance.get()) store->animAdd(amount, "mp");
    scheduleSteps({"activeText1", "showMP"});
}

void RewardController::StartKeyRewardC1(int coinAmount) {
    begin(3);
    keyStep(coinAmount, 0, 0);
    scheduleSteps({"activeText1", "showCoins"});
}

void RewardController::StartKeyRewardC2(int coinAmount, int xpAmount) {
    begin(4);
    keyStep(coinAmount, xpAmount, 0);
    // Run in this order, showCoins2 shows coinsUI and coinsUI2, then showXP hides coinsUI and
    // shows xpUI2, which leaves coinsUI2 and xpUI2. The other way round, showCoins2 would hide the
    // xpUI2 just shown.
    scheduleSteps({"activeText2", "activeText3", "showCoins2", "showXP"});
}

void RewardController::StartKeyRewardC3(int coinAmount, int xpAmount, int mpAmout) {
    begin(5);
    keyStep(coinAmount, xpAmount, mpAmout);
    scheduleSteps({"activeText2", "activeText3", "activeText4", "showCoins2", "showXP", "showMP2"});
}

// Every amount is added, zeros included, so that each of the home's counters restarts.
void RewardController::keyStep(int coins, int xp, int mp) {
    creditShown(&soundManager::rewarded, coins);
    // A reward with several amounts repeats the coins in the second label: 600 coins and 80 xp
    // write +600 in rewardTxt and rewardTxt2 and +80 in rewardTxt3. With no mp, rewardTxt4 keeps
    // its old text, and StartKeyRewardC2 does not schedule activeText4.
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

void RewardController::exitReward() {
    // Cancelling here keeps waiting steps from switching parts on again behind the closed panel.
    hideParts();
    gameObject().setActive(false);
}
