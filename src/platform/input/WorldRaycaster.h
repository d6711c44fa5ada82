#pragma once
// Finds the 2D collider under a screen point in the active scene, as drawn on top: highest
// sprite sorting order on the collider's object, then nearest to the viewer (smallest z), then
// the object created last.
#include "platform/core/Math.h"

namespace engine {

class GameObject;

class WorldRaycaster {
public:
    // Null when no camera looks at the scene or no collider contains the point.
    static GameObject* raycast(Vec2 screen);
};

}  // namespace engine
