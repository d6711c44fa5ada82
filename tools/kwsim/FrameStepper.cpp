/*
 * Decides before each frame how much game time can be skipped. step asks skippable, which compares
 * a snapshot of the battle with the previous one, looks up the next timer and checks for flying
 * objects, then runs a normal frame after the skip. watch must run first, or the components it
 * collects go unnoticed.
 */
#include "FrameStepper.h"

#include <algorithm>

#include "battle/InstantVelocity.h"
#include "battle/MissileController.h"
#include "battle/droneposition.h"
#include "battle/megabomb.h"
#include "battle/plateau.h"
#include "platform/core/Time.h"
#include "platform/engine/Engine.h"

FrameStepper::Snapshot FrameStepper::snapshot(engine::Engine& e) {
    const engine::Scheduler& s = e.scheduler();
    const plateau* m = plateau::Instance.get();
    if (!m) return {};
    return {static_cast<int>(m->gameState),
            static_cast<int>(m->playerTurn),
            m->nombreDeCoups,
            m->nombreDeCoupsJoues,
            m->totalP1UnitsLeft,
            m->totalP2UnitsLeft,
            m->currentCardsLeft,
            m->movingCamIncremt,
            m->treatingAttack,
            m->cardAutoPlayin,
            m->camMoving,
            m->CaseAttaquee,
            s.pendingCalls(),
            s.runningSequences(),
            s.runCount()};
}

void FrameStepper::watch(engine::Engine& e) {
    auto scope = e.enter();
    flyers_.clear();
    e.scenes().forEachScene([&](engine::Scene& scene) {
        for (engine::Component* c : scene.components())
            if (dynamic_cast<InstantVelocity*>(c) || dynamic_cast<droneposition*>(c) ||
                dynamic_cast<MissileController*>(c) || dynamic_cast<megabomb*>(c))
                flyers_.emplace_back(*c);
    });
}

// Flying objects move every frame or every fixed step, not on timers. Shells fly while an attack
// is under way; the card's flying objects while they are shown.
bool FrameStepper::somethingFlies() const {
    const plateau* m = plateau::Instance.get();
    if (m && (m->treatingAttack || m->cardAutoPlayin || !m->CaseAttaquee.empty())) return true;
    // The reference is tested before use, so one that has become empty counts as not flying.
    return std::any_of(flyers_.begin(), flyers_.end(),
                       [](const engine::Ref<engine::Component>& c) { return c && c->isActiveAndEnabled(); });
}

double FrameStepper::skippable(engine::Engine& e) {
    const Snapshot now = snapshot(e);
    // settled_ is false on the first call, so the default last_ is not mistaken for an earlier
    // state.
    const bool unchanged = settled_ && now == last_;
    last_ = now;
    settled_ = true;
    // The frame run after the skip takes kFrame itself, so that much is held back. With a timer
    // due in 0.5 s, wait is about 0.483: an unchanged battle skips all of it, a changed one only
    // 0.033, which makes 0.05 with the frame.
    const double wait = e.scheduler().nextDue() - engine::Time::timeAsDouble() - kFrame;
    if (wait <= 0 || somethingFlies()) return 0;
    return std::min(wait, unchanged ? kLongestSkip : kLongestQuietFrame - kFrame);
}

void FrameStepper::step(engine::Engine& e) {
    {
        auto scope = e.enter();
        e.skipTime(skippable(e));
    }
    e.frame(kFrame);
}
