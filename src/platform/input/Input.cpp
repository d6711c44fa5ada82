/*
 * Answers polled input questions from the InputState of the running engine's EventSystem. Reads go
 * through state(), which falls back to an idle state when there is no engine or no event system;
 * takeKeyDown looks up the system itself because it needs to change the state.
 */
#include "platform/input/Input.h"

#include "platform/core/Runtime.h"
#include "platform/input/EventSystem.h"
#include "platform/input/InputState.h"

namespace engine {

namespace {
const InputState& state() {
    // Static, so the returned reference, and the touch list handed out from it, stays valid after
    // the call.
    static const InputState idle;
    const EventSystem* events = Runtime::exists() ? Runtime::current().service<EventSystem>() : nullptr;
    return events ? events->input() : idle;
}
}  // namespace

bool Input::getKeyDown(Key k) { return state().keyDown(k); }
bool Input::takeKeyDown(Key k) {
    EventSystem* events = Runtime::exists() ? Runtime::current().service<EventSystem>() : nullptr;
    return events && events->input().takeKeyDown(k);
}
bool Input::getKey(Key k) { return state().keyHeld(k); }
bool Input::getKeyUp(Key k) { return state().keyUp(k); }

int Input::touchCount() { return static_cast<int>(state().touches().size()); }
Touch Input::getTouch(int index) {
    const auto& list = state().touches();
    // A negative or too large index gives a default Touch, whose phase is Began, so check
    // touchCount first.
    return index >= 0 && index < touchCount() ? list[static_cast<std::size_t>(index)] : Touch{};
}
const std::vector<Touch>& Input::touches() { return state().touches(); }

// Buttons other than 0 report false.
bool Input::getMouseButton(int button) { return button == 0 && state().primaryHeld(); }
bool Input::getMouseButtonDown(int button) { return button == 0 && state().primaryDown(); }
bool Input::getMouseButtonUp(int button) { return button == 0 && state().primaryUp(); }
Vec2 Input::mousePosition() { return state().primaryPosition(); }
float Input::mouseScrollDelta() { return state().wheel(); }

}  // namespace engine
