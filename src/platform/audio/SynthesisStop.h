#pragma once
// Lets a thread give up the sound it is synthesising (a warm-up cut short by the game's quit):
// while a SynthesisStop lives on a thread and its flag is set, the synthesis routines called on
// that thread throw Stopped at their next step, so nothing half-made is kept and the thread ends
// within one step instead of one whole clip. Threads without one are never stopped.
#include <atomic>
#include <exception>

namespace engine::synth {

class SynthesisStop {
public:
    struct Stopped : std::exception {
        const char* what() const noexcept override { return "sound synthesis stopped"; }
    };

    explicit SynthesisStop(const std::atomic<bool>& flag);
    ~SynthesisStop();
    SynthesisStop(const SynthesisStop&) = delete;
    SynthesisStop& operator=(const SynthesisStop&) = delete;

    // Throws Stopped when this thread's flag is set.
    static void check();

private:
    const std::atomic<bool>* previous_;
};

}  // namespace engine::synth
