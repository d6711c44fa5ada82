#pragma once
// Applies to a whole UI subtree: alpha, whether its controls react, whether it takes hits.
// A group that blocks takes every pointer hit inside its rectangle, even on bare background.
#include "platform/core/Component.h"

namespace engine {

class CanvasGroup : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
};

}  // namespace engine
