#pragma once
// Polled input state of the current frame, for code that reads keys and touches directly.
// Every pointer of the one pointer stream is a touch while it is down (the mouse is finger 0).
// Reads the running engine's state; with no engine, nothing is pressed.
#include <vector>

#include "platform/core/Math.h"
#include "platform/input/InputEvent.h"

namespace engine {

struct Touch {
    int fingerId = 0;
    Vec2 position;  // screen pixels, origin top-left
    Vec2 deltaPosition;
    PointerPhase phase = PointerPhase::Began;
};

class Input {
public:
    static bool getKeyDown(Key k);  // pressed during this frame
    static bool getKey(Key k);      // held
    static bool getKeyUp(Key k);
    // getKeyDown, taking the press for the caller: an overlay above the game (an advertisement)
    // keeps the back key from the screens under it.
    static bool takeKeyDown(Key k);
    static int touchCount();
    // A default touch when index is out of range.
    static Touch getTouch(int index);
    static const std::vector<Touch>& touches();
    static bool getMouseButton(int button);  // 0: the primary pointer is down
    static bool getMouseButtonDown(int button);
    static bool getMouseButtonUp(int button);
    static Vec2 mousePosition();
    // Wheel notches turned this frame, away from the user positive.
    static float mouseScrollDelta();
};

}  // namespace engine
