#pragma once
// Runs the delayed calls and timed sequences that are due, once per frame after the updates.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Task.h"

namespace engine {

class Component;

// One running timed sequence: its top-level task and what its innermost task waits for.
struct CoroutineState {
    Ref<Component> owner;
    Task task;
    co::coroutine_handle<> leaf;  // the innermost suspended task, resumed when due
    double wakeTime = 0;
    std::function<bool()> predicate;
    long long suspendedFrame = 0;
    bool cancelled = false;
    bool running = false;
    bool finished() const { return cancelled || task.done(); }
};

// Handle returned by startCoroutine, used to stop one sequence.
class Coroutine {
public:
    Coroutine() = default;
    explicit Coroutine(std::weak_ptr<CoroutineState> s) : state_(std::move(s)) {}
    bool running() const {
        auto s = state_.lock();
        return s && !s->finished();
    }
    std::shared_ptr<CoroutineState> state() const { return state_.lock(); }

private:
    std::weak_ptr<CoroutineState> state_;
};

struct DelayedCall {
    Ref<Component> owner;
    std::string name;
    double due = 0;
    double repeatRate = -1;  // < 0: fires once
    bool cancelled = false;
};

class Scheduler {
public:
    Coroutine start(Component& owner, Task task);
    void stopAll(const Component& owner);
    void stop(const Coroutine& c);

    void invoke(Component& owner, const std::string& name, double delay, double repeatRate);
    void cancelInvoke(const Component& owner, const std::string* name);
    bool isInvoking(const Component& owner, const std::string* name) const;

    // Fires due delayed calls, then resumes due sequences.
    void run(double now, long long frame);

    // The earliest game time at which a delayed call or a sequence may run; a sequence waiting
    // for the next frame or for a condition is due at once (0). Lets a headless driver skip
    // frames in which nothing but timers would run.
    double nextDue() const;

    // How many delayed calls have fired and sequences resumed so far: unchanged over a frame
    // when no timer ran in it.
    unsigned long long runCount() const { return runCount_; }

    std::size_t pendingCalls() const { return calls_.size(); }
    std::size_t runningSequences() const { return coroutines_.size(); }

    // The sequence being resumed right now (its awaiters record their wake condition there).
    static CoroutineState* current();

private:
    void resume(CoroutineState& s);
    std::vector<DelayedCall> calls_;
    std::vector<std::shared_ptr<CoroutineState>> coroutines_;
    unsigned long long runCount_ = 0;
};

}  // namespace engine
