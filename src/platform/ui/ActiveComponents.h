#pragma once
// The active and enabled components of one type in the loaded scenes, in creation order
// (persistent scene first).
#include <vector>

#include "platform/core/SceneManager.h"

namespace engine {

template <class T>
std::vector<T*> activeComponents(SceneManager& scenes) {
    std::vector<T*> out;
    scenes.forEachScene([&out](Scene& scene) {
        for (Component* c : scene.components())
            if (c->alive() && c->isActiveAndEnabled())
                if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
    });
    return out;
}

}  // namespace engine
