#pragma once
// Finds the object under a screen point for the event system, which asks its raycasters in the
// order they were added (the UI before the world) and takes the first hit.
#include "platform/core/Math.h"

namespace engine {

class GameObject;
class SceneManager;

class Raycaster {
public:
    virtual ~Raycaster() = default;
    // Null when nothing this raycaster knows is under the point.
    virtual GameObject* raycast(SceneManager& scenes, Vec2 screen) = 0;
};

}  // namespace engine
