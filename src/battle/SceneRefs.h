#pragma once
// Small steps on scene references that may be absent: a missing reference skips its step.
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Image.h"

namespace sceneRefs {

inline void setShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->setActive(shown);
}

// Tints an object's image, or its sprite when it has no image.
inline void tint(const engine::Ref<engine::GameObject>& object, engine::Color c) {
    if (!object) return;
    if (auto* image = object->getComponent<engine::Image>())
        image->color = c;
    else if (auto* sprite = object->getComponent<engine::SpriteRenderer>())
        sprite->color = c;
}

// Shows or hides every picture of an object and its children, inactive ones included.
inline void setRenderersEnabled(engine::GameObject& object, bool enabled) {
    std::vector<engine::SpriteRenderer*> renderers;
    object.getComponentsInChildren(renderers, true);
    for (auto* r : renderers) r->setEnabled(enabled);
}

inline void showSprite(const engine::Ref<engine::GameObject>& object, const engine::Sprite& sprite) {
    if (!object) return;
    if (auto* image = object->getComponent<engine::Image>()) image->sprite = sprite;
}

}  // namespace sceneRefs
