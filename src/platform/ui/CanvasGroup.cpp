/*
 * Answers alpha and interaction queries by walking up the parents on each call, so nothing is
 * cached.
 */
#include "platform/ui/CanvasGroup.h"

namespace engine {

float CanvasGroup::combinedAlpha(const GameObject& object) {
    float alpha = 1.0f;
    walkUp(object, [&alpha](const CanvasGroup& g) {
        alpha *= g.alpha;
        return true;
    });
    return alpha;
}

bool CanvasGroup::allowsInteraction(const GameObject& object) {
    bool allowed = true;
    walkUp(object, [&allowed](const CanvasGroup& g) {
        // One refusal settles it, so the walk stops there.
        allowed = g.interactable;
        return allowed;
    });
    return allowed;
}

}  // namespace engine
