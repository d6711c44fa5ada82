// The count-ups of the menu screens' coins, MP and experience, started by whoever credits or
// debits the player with the balance before the change; the caller changes the balance itself.
// A count leaps while it is far from its end and ticks by one over its last few units. Several
// may run at once; two on one label interleave until both end.
#include <algorithm>
#include <string>

#include "progression/CountSteps.h"
#include "progression/RankChange.h"
#include "progression/scoreManager.h"
#include "ui/HomeManager.h"

namespace {

constexpr int kCurrencyLeaps[] = {5000, 500, 50, 5};
constexpr int kExperLeaps[] = {50, 5};
constexpr int kFlashSteps = 9;
constexpr double kFlashStep = 0.1;
const engine::Color kFlashGreen{135, 255, 0, 255};
const engine::Color kFlashRed{255, 0, 0, 255};

// Balances never read below 0, so a removal counts down to 0 at most.
long long endOf(int amount, int current, bool adding) {
    const long long start = current;
    return adding ? start + amount : std::max(0LL, start - amount);
}

}  // namespace

void HomeManager::addCoins(int amount, int current) {
    startCoroutine(coinsAnim(amount, current, true));
    startCoroutine(txtColorAdd(tunBarTxt));
}

void HomeManager::remCoins(int amount, int current) {
    startCoroutine(coinsAnim(amount, current, false));
    startCoroutine(txtColorRem(tunBarTxt));
}

void HomeManager::addMPs(int amount, int current) {
    startCoroutine(MpsAnim(amount, current, true));
    startCoroutine(txtColorAdd(mpBarTxt));
}

void HomeManager::remMPs(int amount, int current) {
    startCoroutine(MpsAnim(amount, current, false));
    startCoroutine(txtColorRem(mpBarTxt));
}

void HomeManager::addExper(int amount, int current) { startCoroutine(ExperAnim(amount, current, true)); }
void HomeManager::remExper(int amount, int current) { startCoroutine(ExperAnim(amount, current, false)); }

engine::Task HomeManager::coinsAnim(int amount, int current, bool adding) {
    co_await countAnim(tunBarTxt, amount, current, adding);
}

engine::Task HomeManager::MpsAnim(int amount, int current, bool adding) {
    co_await countAnim(mpBarTxt, amount, current, adding);
}

engine::Task HomeManager::countAnim(engine::Ref<engine::Text> label, int amount, int current, bool adding) {
    const int dir = adding ? 1 : -1;
    const long long end = endOf(amount, current, adding);
    for (long long shown = adding ? 0LL + current + 1 : current; countsteps::within(shown, end, dir); shown += dir) {
        shown = countsteps::leap(shown, end, dir, kCurrencyLeaps);
        if (label) label->text = std::to_string(shown);
        co_await engine::wait(animDelay);
    }
}

engine::Task HomeManager::txtColorAdd(engine::Ref<engine::Text> label) { co_await flash(label, kFlashGreen); }
engine::Task HomeManager::txtColorRem(engine::Ref<engine::Text> label) { co_await flash(label, kFlashRed); }

// White first and last, the colour on the even steps between.
engine::Task HomeManager::flash(engine::Ref<engine::Text> label, engine::Color colour) {
    for (int step = 1; step <= kFlashSteps; ++step) {
        if (label) label->color = step % 2 == 0 ? colour : engine::Color::white();
        co_await engine::wait(kFlashStep);
    }
}

// The scene's player store even where it was not given one (the card screen's).
scoreManager* HomeManager::countingStore() const {
    return scoreValues ? scoreValues.get() : scoreManager::Instance.get();
}

engine::Task HomeManager::ExperAnim(int amount, int current, bool adding) {
    scoreManager* store = countingStore();
    if (!store) co_return;
    // Read now, while the store still holds the experience before the change.
    const int oldCoef = store->getRankCoef();
    const int oldLimit = store->getMaxRank(oldCoef);
    const long long end = endOf(amount, current, adding);
    const long long limitShown = adding ? oldLimit : std::min(oldLimit, store->expMaxDisplay);
    const std::string suffix = end > store->expMaxDisplay ? "" : "/" + std::to_string(limitShown);
    const int dir = adding ? 1 : -1;
    for (long long shown = adding ? 0LL + current + 1 : current; countsteps::within(shown, end, dir); shown += dir) {
        shown = countsteps::leap(shown, end, dir, kExperLeaps);
        if (expBarTxt) expBarTxt->text = std::to_string(shown) + suffix;
        if (expBar) expBar->setValue(static_cast<float>(shown));
        co_await engine::wait(animDelay);
    }
    finishExperAnim(oldCoef, oldLimit);
}

void HomeManager::finishExperAnim(int oldCoef, int oldLimit) {
    scoreManager* store = countingStore();
    if (!store) return;
    const int coef = store->getRankCoef();
    const int limit = store->getMaxRank(coef);
    const int experience = store->Exper();
    if (expBar) {
        expBar->maxValue = static_cast<float>(std::min(limit, store->expMaxDisplay));
        expBar->minValue = static_cast<float>(store->getMinRank(coef));
        expBar->setValue(static_cast<float>(experience));
    }
    if (rankLevel) rankLevel->sprite = rankLevels[static_cast<std::size_t>(coef)];
    if (expBarTxt)
        expBarTxt->text =
            std::to_string(experience) + (limit > store->expMaxDisplay ? "" : "/" + std::to_string(limit));
    RankChange* popup = RankChange::Instance.get();
    if (!popup) return;
    if (limit > oldLimit)
        popup->upRank(oldCoef, coef);
    else if (limit < oldLimit)
        popup->downRank(oldCoef, coef);
}
