#include "ui/RecycleObject.h"

void RecycleObject::awake() { gather(); }

// A copy made while its scene is still being built wakes only after the build, and may be
// restarted before that.
void RecycleObject::gather() {
    gathered_ = true;
    recycleComponents.clear();
    for (const auto& component : gameObject().components())
        if (auto* recyclable = dynamic_cast<IRecyle*>(component.get())) recycleComponents.push_back(recyclable);
}

void RecycleObject::Restart() {
    if (!gathered_) gather();
    gameObject().setActive(true);
    for (IRecyle* component : recycleComponents) component->Restart();
}

void RecycleObject::Shutdown() {
    if (!gathered_) gather();
    gameObject().setActive(false);
    for (IRecyle* component : recycleComponents) component->Shutdown();
}
