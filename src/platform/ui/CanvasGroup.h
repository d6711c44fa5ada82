#pragma once
// Applies to a whole UI subtree: alpha, whether its controls react, whether it takes hits.
// A group that blocks takes every pointer hit inside its rectangle, even on bare background.
// Groups nest; one with ignoreParentGroups is not affected by the groups above it.
#include "platform/core/Component.h"

namespace engine {

class CanvasGroup : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // Product of the alphas of the active groups on the object and above it.
    static float combinedAlpha(const GameObject& object);
    // False when an active group on the object or above it is not interactable.
    static bool allowsInteraction(const GameObject& object);

private:
    // Calls fn(group) for each active group from the object upward; fn returns false to stop.
    template <class Fn>
    static void walkUp(const GameObject& object, Fn&& fn) {
        for (const GameObject* o = &object; o; o = o->parent()) {
            const auto* group = o->getComponent<CanvasGroup>();
            if (!group || !group->enabled()) continue;
            if (!fn(*group) || group->ignoreParentGroups) return;
        }
    }
};

}  // namespace engine
