#pragma once
// Raw input as the backends deliver it: one pointer stream for mouse and touch, and keys.
#include "platform/core/Math.h"

namespace engine {

enum class PointerPhase { Began, Moved, Stationary, Ended, Canceled };

struct PointerInput {
    int id = 0;  // finger id; the mouse is finger 0
    PointerPhase phase = PointerPhase::Began;
    Vec2 screen;  // output pixels, origin top-left
};

// Fullscreen is the window's own toggle (F11, Alt+Enter), which the engine hands to the backend.
// ShiftTab is Tab with Shift held (focus backwards); R is the letter key.
enum class Key { Back, Space, Return, Fullscreen, Tab, ShiftTab, Left, Right, Up, Down, R };

struct KeyInput {
    Key key = Key::Back;
    bool down = true;
};

}  // namespace engine
