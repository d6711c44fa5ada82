/*
 * Keeps the weekly chest cycle in three preferences and turns the player's key count into usable
 * chests and rewards. At start it begins a new cycle if one is due, then fills the texts and sets
 * the chests from the keys held. A tap on a chest records the opening at once; a coroutine then
 * draws the amounts, takes the keys and hands over to RewardController, which credits and shows
 * them.
 */
#include "services/WeeklyRewardManager.h"

#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/PreferencesStore.h"
#include "progression/scoreManager.h"

namespace {
// 1 from the start of a cycle until a chest is opened, then 0. No new cycle starts while it is 1,
// so a cycle whose chest stays closed runs on into later weeks and keeps its keys.
constexpr const char* kCycleRunning = "wekof";
constexpr const char* kChestOpened = "wekofopn";
constexpr const char* kCycleWeek = "wekofwk";
constexpr const char* kPanelState = "keysReady";
constexpr double kPanelDelay = 0.5;

engine::PreferencesStore& prefs() { return engine::Engine::current().prefs(); }
int keysHeld() { return scoreManager::Instance ? scoreManager::Instance->getCurrentKeys() : 0; }
void setActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (object) object->setActive(active);
}
}  // namespace

void WeeklyRewardManager::start() {
    if (rewardedUI) controller_ = rewardedUI->getComponent<RewardController>();
    // Comes before the reads below, because a new cycle clears the opened flag and resets the keys
    // that they show.
    startWeekIfDue();
    setActive(KeyRewardUI, prefs().getInt(kChestOpened, 0) != 1);
    if (keyRewardText) keyRewardText->text = std::to_string(keysHeld());
    if (Clef1) Clef1->text = std::to_string(coffre1);
    if (Clef2) Clef2->text = std::to_string(coffre2);
    if (Clef3) Clef3->text = std::to_string(coffre3);
    updateButonActiv();
}

// Weeks counted from the Monday 0001-01-01.
long long WeeklyRewardManager::currentWeek() {
    // Whole division drops the part of a week: days 0 to 6 give week 0 and day 7 gives week 1, so
    // the number changes as a Monday begins.
    return engine::Time::now().ticks() / (7 * engine::DateTime::kTicksPerDay);
}

void WeeklyRewardManager::startWeekIfDue() {
    const long long week = currentWeek();
    if (!prefs().hasKey(kCycleWeek)) {
        // With no week on record, the first cycle waits for a start that falls on a Monday. On
        // other days nothing is stored, unless a chest was already opened, and the next start asks
        // again.
        const bool monday = engine::Time::now().dayOfWeek() == 1;
        if (monday && prefs().getInt(kCycleRunning, 0) == 0 && prefs().getInt(kChestOpened, 0) != 1) startWeek(week);
        // An opening with no week on record: this week counts as its week, so the next one starts.
        else if (prefs().getInt(kChestOpened, 0) == 1)
            prefs().setInt(kCycleWeek, static_cast<int>(week));
        return;
    }
    const long long cycle = prefs().getInt(kCycleWeek, 0);
    // With week 10 on record and its chest opened, week 11 starts a cycle. If the clock reads week
    // 7 instead, 7 replaces the 10 and the next cycle can start in week 8.
    if (week > cycle && prefs().getInt(kCycleRunning, 0) == 0)
        startWeek(week);
    else if (week < cycle)
        prefs().setInt(kCycleWeek, static_cast<int>(week));
}

void WeeklyRewardManager::startWeek(long long week) {
    prefs().setInt(kCycleRunning, 1);
    prefs().setInt(kChestOpened, 0);
    prefs().setInt(kCycleWeek, static_cast<int>(week));
    prefs().save();
    if (scoreManager::Instance) scoreManager::Instance->ResetKeys();
    setActive(KeyRewardUI, true);
}

void WeeklyRewardManager::enableChest(std::size_t picture, engine::Button* button) {
    // The picture must be 1 to 3, since the one before it is hidden. Calls go upwards, so each
    // replaces the picture set by the last.
    setActive(coffres[picture], true);
    setActive(coffres[picture - 1], false);
    setActive(HiddenKeysBtn, true);
    if (KeyRewardUI)
        if (auto* animation = KeyRewardUI->getComponent<engine::Animator>()) {
            // updateButonActiv switches the animator off while the keys are below the first price,
            // so it has to be switched on before the state is played.
            animation->setEnabled(true);
            if (animation->states.count(kPanelState)) animation->play(kPanelState);
        }
    if (button) button->interactable = true;
}

void WeeklyRewardManager::updateButonActiv() {
    const int keys = keysHeld();
    if (keys < coffre1) {
        setActive(coffres[0], true);
        if (KeyRewardUI)
            if (auto* animation = KeyRewardUI->getComponent<engine::Animator>()) animation->setEnabled(false);
        if (bt1) bt1->interactable = false;
    } else {
        enableChest(1, bt1.get());
    }
    // A chest the keys do not reach is not tappable, whatever the scene left the button as.
    if (bt2) bt2->interactable = false;
    if (bt3) bt3->interactable = false;
    // Relies on the prices rising from coffre1 to coffre3. With 25 keys and prices of 10, 20 and
    // 30, pictures 1 and 2 are set in turn: picture 2 stays, bt1 and bt2 work and bt3 does not.
    if (keys >= coffre2) enableChest(2, bt2.get());
    if (keys >= coffre3) enableChest(3, bt3.get());
}

// Taken in floating point left to right and truncated once, so the bounds match the shown ones.
int WeeklyRewardManager::bound(float multi, int value, int coffre) const {
    // No scoreManager counts as rank 0. At that rank chest 1 gives coin bounds of 1.2 * 1 * 200 *
    // 2 = 480 and 960, and the upper xp bound of chest 0 is 40.7, cut to 40.
    const int rank = scoreManager::Instance ? scoreManager::Instance->getRankCoef() : 0;
    return static_cast<int>(multi * static_cast<float>(rank + 1) * static_cast<float>(value) *
                            static_cast<float>(coffre + 1));
}

int WeeklyRewardManager::GetMinCoinHebdoReward(int coffre) const {
    return bound(HeboRewardCoinMulti, coins_minRewardValue, coffre);
}
int WeeklyRewardManager::GetMaxCoinHebdoReward(int coffre) const {
    return bound(HeboRewardCoinMulti, coins_maxRewardValue, coffre);
}
int WeeklyRewardManager::GetMinXPHebdoReward(int coffre) const {
    return bound(HeboRewardXpMulti, xp_minRewardValue, coffre);
}
int WeeklyRewardManager::GetMaxXPHebdoReward(int coffre) const {
    return bound(HeboRewardXpMulti, xp_maxRewardValue, coffre);
}

int WeeklyRewardManager::price(int coffreID) const {
    const std::array<int, 3> cost{coffre1, coffre2, coffre3};
    // The index is not checked here; HebdoRewardBtn refuses anything outside 0 to 2 before it asks
    // for a price.
    return cost[static_cast<std::size_t>(coffreID)];
}

void WeeklyRewardManager::HebdoRewardBtn(int coffreID) {
    // One chest a week: a second tap while the first one opens is not a second chest.
    if (opening_ || coffreID < 0 || coffreID > 2 || prefs().getInt(kChestOpened, 0) == 1) return;
    // A chest the keys do not reach would use up the week's chest and give nothing.
    if (keysHeld() < price(coffreID)) return;
    opening_ = true;
    setActive(rewardedUI, false);
    prefs().setInt(kChestOpened, 1);
    prefs().setInt(kCycleRunning, 0);
    // Stores the week of the opening, not the one the cycle began in: a cycle begun in week 10 and
    // opened in week 12 is followed by one in week 13.
    prefs().setInt(kCycleWeek, static_cast<int>(currentWeek()));
    // Saved before the coroutine's wait, so leaving the game during it does not bring the chest
    // back.
    prefs().save();
    startCoroutine(openChest(coffreID));
}

engine::Task WeeklyRewardManager::openChest(int coffreID) {
    co_await engine::wait(kPanelDelay);
    const int coins = engine::Random::range(GetMinCoinHebdoReward(coffreID), GetMaxCoinHebdoReward(coffreID));
    const int xp = engine::Random::range(GetMinXPHebdoReward(coffreID), GetMaxXPHebdoReward(coffreID));
    setActive(rewardedUI, true);
    scoreManager* store = scoreManager::Instance.get();
    const int keys = price(coffreID);
    // The keys are counted again because they may have changed during the wait; they are taken
    // only when a reward is started with them.
    if (store && controller_ && store->getCurrentKeys() >= keys) {
        store->RemoveKeys(keys);
        if (coffreID == 0) controller_->StartKeyRewardC1(coins);
        if (coffreID == 1) controller_->StartKeyRewardC2(coins, xp);
        if (coffreID == 2)
            controller_->StartKeyRewardC3(coins, xp, engine::Random::range(mp_minRewardValue, mp_maxRewardValue));
    }
    setActive(KeyRewardUI, false);
    opening_ = false;
}
