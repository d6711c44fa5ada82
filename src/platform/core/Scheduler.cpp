/*
 * Runs delayed calls by name and coroutine sequences against game time. A sequence is a chain of
 * nested tasks sharing one CoroutineState: its awaiters store the innermost handle and the wake
 * condition there, and run() resumes that handle once the condition holds. Stopping or cancelling
 * just sets a flag, and run() erases flagged entries after its loops, so both may be called from
 * code that the scheduler is running.
 */
#include "platform/core/Scheduler.h"

#include <algorithm>
#include <cassert>
#include <exception>
#include <limits>

#include <spdlog/spdlog.h>

#include "platform/core/Component.h"
#include "platform/core/Time.h"

namespace engine {

namespace {
CoroutineState* gCurrent = nullptr;

// Resets both wake conditions, and the awaiter then sets its own. Left as they are, with wakeTime
// 0 and no predicate, the sequence is due in the next frame.
void suspendOn(Task::Handle h) {
    CoroutineState* s = h.promise().state;
    s->leaf = h;
    s->suspendedFrame = Time::frameCount();
    s->wakeTime = 0;
    s->predicate = nullptr;
}
}  // namespace

co::coroutine_handle<> Task::promise_type::FinalAwaiter::await_suspend(co::coroutine_handle<promise_type> h) noexcept {
    // A finished inner task hands control straight to the task awaiting it, in the same frame; the
    // outermost has no continuation and returns to resume().
    if (auto parent = h.promise().continuation) {
        h.promise().state->leaf = parent;
        return parent;
    }
    return co::noop_coroutine();
}

// The exception stops here. The failed task then counts as finished, and a task awaiting it
// carries on as after a normal end.
void Task::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        spdlog::error("A timed sequence failed: {}", e.what());
    } catch (...) {
        spdlog::error("A timed sequence failed");
    }
}

co::coroutine_handle<> Task::await_suspend(co::coroutine_handle<promise_type> parent) noexcept {
    // The inner task shares the caller's state, so a wait at any depth is recorded where run()
    // looks.
    handle_.promise().state = parent.promise().state;
    handle_.promise().continuation = parent;
    handle_.promise().state->leaf = handle_;
    return handle_;
}

void WaitSeconds::await_suspend(Task::Handle h) const {
    suspendOn(h);
    h.promise().state->wakeTime = Time::timeAsDouble() + seconds;
}

void WaitNextFrame::await_suspend(Task::Handle h) const { suspendOn(h); }

void WaitUntil::await_suspend(Task::Handle h) const {
    suspendOn(h);
    h.promise().state->predicate = predicate;
}

CoroutineState* Scheduler::current() { return gCurrent; }

Coroutine Scheduler::start(Component& owner, Task task) {
    if (!task.valid()) return {};
    auto state = std::make_shared<CoroutineState>();
    state->owner.reset(&owner);
    state->task = std::move(task);
    // Must precede the first resume, since the awaiters reach the state through the promise.
    state->task.handle().promise().state = state.get();
    state->leaf = state->task.handle();
    coroutines_.push_back(state);
    // A sequence runs at once up to its first wait, like a direct call.
    resume(*state);
    return Coroutine(state);
}

void Scheduler::resume(CoroutineState& s) {
    assert(s.owner && !s.cancelled && "a timed sequence resumed after its owner ended");
    // Saved because a running sequence may start another, which resumes inside this call.
    CoroutineState* previous = gCurrent;
    gCurrent = &s;
    s.running = true;
    s.leaf.resume();
    s.running = false;
    gCurrent = previous;
}

// A sequence that stops itself this way still runs on to its next wait.
void Scheduler::stopAll(const Component& owner) {
    for (auto& s : coroutines_)
        if (s->owner.rawUnchecked() == &owner) s->cancelled = true;
}

void Scheduler::stop(const Coroutine& c) {
    if (auto s = c.state()) s->cancelled = true;
}

void Scheduler::invoke(Component& owner, const std::string& name, double delay, double repeatRate) {
    DelayedCall call;
    call.owner.reset(&owner);
    call.name = name;
    call.due = Time::timeAsDouble() + std::max(0.0, delay);
    call.repeatRate = repeatRate;
    calls_.push_back(std::move(call));
}

void Scheduler::cancelInvoke(const Component& owner, const std::string* name) {
    for (auto& c : calls_)
        if (c.owner.rawUnchecked() == &owner && (!name || c.name == *name)) c.cancelled = true;
}

bool Scheduler::isInvoking(const Component& owner, const std::string* name) const {
    for (const auto& c : calls_)
        if (!c.cancelled && c.owner.get() == &owner && (!name || c.name == *name)) return true;
    return false;
}

// Gives infinity when nothing is waiting. A call due at 5.0 and a sequence waking at 3.2 give 3.2.
double Scheduler::nextDue() const {
    double due = std::numeric_limits<double>::infinity();
    for (const auto& c : calls_)
        if (!c.cancelled && c.owner) due = std::min(due, c.due);
    for (const auto& s : coroutines_)
        if (!s->finished() && s->owner) due = std::min(due, s->predicate ? 0.0 : s->wakeTime);
    return due;
}

void Scheduler::run(double now, long long frame) {
    constexpr double kEpsilon = 1e-7;  // sums of frame times drift by a few ulps
    // Delayed calls: each entry fires at most once per frame; repeating ones move on by their rate.
    const std::size_t callCount = calls_.size();
    for (std::size_t i = 0; i < callCount; ++i) {
        if (calls_[i].cancelled || calls_[i].due > now + kEpsilon) continue;
        Component* owner = calls_[i].owner.get();
        if (!owner) {
            calls_[i].cancelled = true;
            continue;
        }
        const std::string name = calls_[i].name;
        // The entry is updated before the call, so the called method can cancel its own
        // repetition.
        if (calls_[i].repeatRate < 0)
            calls_[i].cancelled = true;
        else
            calls_[i].due += std::max(calls_[i].repeatRate, 1e-6);
        ++runCount_;
        if (!owner->callByName(name))
            spdlog::warn("Trying to invoke method {}.{} couldn't be called", owner->name(), name);
    }
    std::erase_if(calls_, [](const DelayedCall& c) { return c.cancelled || !c.owner; });

    const std::size_t count = coroutines_.size();
    for (std::size_t i = 0; i < count; ++i) {
        auto s = coroutines_[i];  // keeps the state alive while it runs
        // A sequence that suspended in frame 10 is passed over in run() for frame 10 and
        // considered from 11 on.
        if (s->finished() || s->suspendedFrame >= frame) continue;
        if (!s->owner) {
            s->cancelled = true;
            continue;
        }
        // A predicate, when set, decides alone and wakeTime is ignored.
        if (s->predicate ? !s->predicate() : s->wakeTime > now + kEpsilon) continue;
        ++runCount_;
        resume(*s);
    }
    std::erase_if(coroutines_,
                  [](const std::shared_ptr<CoroutineState>& s) { return !s->running && (s->finished() || !s->owner); });
}

}  // namespace engine
