#pragma once
// Routes the pointer to the topmost target: UI first (last sibling on top, input groups that
// block), then 2D colliders by draw order; keeps per-frame key state.
#include "platform/core/Math.h"
#include "platform/input/InputEvent.h"

namespace engine {

class EventSystem {
public:
    EventSystem();
    ~EventSystem();
    void beginFrame(Vec2 screenSize);
    void processPointer(const PointerInput& p);
    void processKey(const KeyInput& k);
};

}  // namespace engine
