/*
 * Folds key and pointer events into state that can be polled. beginFrame has to run before a
 * frame's events are recorded, because it clears the edges and the wheel sum while held flags and
 * positions carry over. A pointer event updates the touch list, and one from the primary pointer
 * also updates the separate single-pointer fields.
 */
#include "platform/input/InputState.h"

#include <algorithm>

namespace engine {

namespace {
constexpr int kPrimaryPointer = 0;  // the mouse, or the first finger
}

void InputState::beginFrame() {
    for (auto& k : keys_) k.down = k.up = false;
    primaryDown_ = primaryUp_ = false;
    wheel_ = 0;
    std::erase_if(touches_,
                  [](const Touch& t) { return t.phase == PointerPhase::Ended || t.phase == PointerPhase::Canceled; });
    for (auto& t : touches_) {
        t.phase = PointerPhase::Stationary;
        t.deltaPosition = {};
    }
}

void InputState::recordKey(const KeyInput& k) {
    // A press and release within one frame leave down and up both set and held false, so a quick
    // tap still shows.
    KeyFlags& flags = keys_[static_cast<std::size_t>(k.key)];
    (k.down ? flags.down : flags.up) = true;
    flags.held = k.down;
}

void InputState::recordPointer(const PointerInput& p) {
    recordTouch(p);
    if (p.id == kPrimaryPointer) recordPrimary(p);
}

void InputState::recordTouch(const PointerInput& p) {
    auto it = std::find_if(touches_.begin(), touches_.end(), [&p](const Touch& t) { return t.fingerId == p.id; });
    if (p.phase == PointerPhase::Began) {
        // A second Began for a known id restarts its entry, which keeps ids unique in the list.
        if (it == touches_.end()) it = touches_.insert(touches_.end(), Touch{});
        *it = {p.id, p.screen, {}, PointerPhase::Began};
        return;
    }
    if (it == touches_.end()) return;  // a hovering mouse is no touch
    // Moves within a frame add up: from x 10 to 13 and then 18 gives a delta of 8.
    it->deltaPosition = it->deltaPosition + (p.screen - it->position);
    it->position = p.screen;
    // A touch that began this frame reports Began until it ends.
    if (it->phase != PointerPhase::Began || p.phase == PointerPhase::Ended || p.phase == PointerPhase::Canceled)
        it->phase = p.phase;
}

void InputState::recordPrimary(const PointerInput& p) {
    primaryPosition_ = p.screen;
    if (p.phase == PointerPhase::Began) {
        primaryHeld_ = true;
        primaryDown_ = true;
    } else if (p.phase == PointerPhase::Ended || p.phase == PointerPhase::Canceled) {
        // An end with no press held produces no up edge.
        primaryUp_ = primaryHeld_;
        primaryHeld_ = false;
    }
}

}  // namespace engine
