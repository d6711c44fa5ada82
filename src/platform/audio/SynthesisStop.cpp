/*
 * Keeps one stop-flag pointer per thread; each guard saves the pointer it replaces and restores
 * it, so nested guards must end in reverse order.
 */
#include "platform/audio/SynthesisStop.h"

namespace engine::synth {

namespace {
thread_local const std::atomic<bool>* stopFlag = nullptr;
}

SynthesisStop::SynthesisStop(const std::atomic<bool>& flag) : previous_(stopFlag) { stopFlag = &flag; }

SynthesisStop::~SynthesisStop() { stopFlag = previous_; }

void SynthesisStop::check() {
    if (stopFlag && stopFlag->load(std::memory_order_relaxed)) throw Stopped();
}

}  // namespace engine::synth
