#pragma once
// Marks an object as poolable: ObjectUtil keeps its copies in an ObjectPool, taking an inactive
// one again instead of making a new one, and retiring it (inactive) instead of destroying it.
#include <vector>

#include "platform/core/Component.h"
#include "ui/IRecyle.h"

class RecycleObject : public engine::Component {
public:
    // The object's own components that reset themselves on reuse, gathered when it wakes.
    std::vector<IRecyle*> recycleComponents;

    void awake() override;
    // Activates the object and resets its components.
    void Restart();
    // Deactivates the object (back to its pool) and tells its components.
    void Shutdown();

private:
    void gather();
    bool gathered_ = false;
};
