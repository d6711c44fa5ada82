#pragma once
// Finds the 2D collider under a screen point in the active scene, as drawn on top: highest
// sprite sorting order on the collider's object, then nearest to the viewer (smallest z), then
// the object created last.
#include <vector>

#include "platform/input/Raycaster.h"

namespace engine {

class Collider2D;

class WorldRaycaster : public Raycaster {
public:
    // Null when no camera looks at the scene or no collider contains the point.
    GameObject* raycast(SceneManager& scenes, Vec2 screen) override;

private:
    std::vector<Collider2D*> hits_;  // kept between calls
};

}  // namespace engine
