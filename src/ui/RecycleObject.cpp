#include "ui/RecycleObject.h"

void RecycleObject::awake() {
    recycleComponents.clear();
    for (const auto& component : gameObject().components())
        if (auto* recyclable = dynamic_cast<IRecyle*>(component.get())) recycleComponents.push_back(recyclable);
}

void RecycleObject::Restart() {
    gameObject().setActive(true);
    for (IRecyle* component : recycleComponents) component->Restart();
}

void RecycleObject::Shutdown() {
    gameObject().setActive(false);
    for (IRecyle* component : recycleComponents) component->Shutdown();
}
