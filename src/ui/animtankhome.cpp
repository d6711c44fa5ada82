/*
 * Two repeating timers drive the scene: one shows a random muzzle effect and plays the matching
 * gun's animation, the other moves the single ground explosion to a random spot and shows it. Each
 * effect shown starts a coroutine that hides it after a fixed time.
 */
#include "ui/animtankhome.h"

#include "platform/core/Random.h"

namespace {
// A muzzle effect stays for two shot intervals, so a shot may pick one that is still showing and
// is then skipped. A blast is gone 1.5 seconds before the next is due.
constexpr double kFirstShot = 1.0, kShotEvery = 2.0, kMuzzleShown = 4.0;
constexpr double kFirstBlast = 2.0, kBlastEvery = 3.5, kBlastShown = 2.0;

template <class T>
const T* pick(const std::vector<T>& items, int& index) {
    if (items.empty()) return nullptr;
    index = engine::Random::range(0, static_cast<int>(items.size()));
    return &items[static_cast<std::size_t>(index)];
}
}  // namespace

void animtankhome::awake() {
    // invokeRepeating in start refers to these methods by the same strings, so the names must be
    // bound first and must match.
    bindInvokable("fireShell", &animtankhome::fireShell);
    bindInvokable("explosionSpam", &animtankhome::explosionSpam);
}

void animtankhome::start() {
    invokeRepeating("fireShell", kFirstShot, kShotEvery);
    invokeRepeating("explosionSpam", kFirstBlast, kBlastEvery);
}

void animtankhome::fireShell() {
    int index = 0;
    const engine::Ref<engine::GameObject>* chosen = pick(explosionFire, index);
    if (!chosen || !*chosen || (*chosen)->activeSelf()) return;
    activeFire = *chosen;
    // The index drawn by pick also decides the gun, so the order of explosionFire matters.
    const engine::Ref<engine::Animator>& gun = index == kCannonEffect ? c_Animator : t_Animator;
    if (gun) {
        gun->setEnabled(true);
        gun->play(kFireState, 0, 0.0f);
    }
    activeFire->setActive(true);
    startCoroutine(hideAfter(activeFire, kMuzzleShown));
}

void animtankhome::explosionSpam() {
    int index = 0;
    const engine::Ref<engine::GameObject>* spot = pick(LandMines, index);
    if (!spot || !*spot || !explosionLand) return;
    const engine::Vec3 at = (*spot)->transform().position();
    activeExplose = explosionLand;
    activeExplose->transform().setPosition({at.x, at.y, 0.0f});
    activeExplose->setActive(true);
    startCoroutine(hideAfter(activeExplose, kBlastShown));
}

engine::Task animtankhome::hideAfter(engine::Ref<engine::GameObject> effect, double seconds) {
    co_await engine::wait(seconds);
    // The coroutine holds its own reference, so a later shot that changes activeFire does not
    // redirect it; the test covers an effect that ended during the wait.
    if (effect) effect->setActive(false);
}
