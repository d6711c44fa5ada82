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

enum class Key { Back, Space, Return };

struct KeyInput {
    Key key = Key::Back;
    bool down = true;
};

}  // namespace engine
