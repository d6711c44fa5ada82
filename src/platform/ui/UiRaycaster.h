#pragma once
// Finds the UI object under a screen point: developer panels first, then canvases from the
// highest sorting order, within a canvas in reverse draw order (last sibling on top). A hit is
// a raycast-target Graphic containing the point, or a blocking CanvasGroup's own rectangle; a
// group that does not block makes its subtree transparent.
#include "platform/core/Math.h"

namespace engine {

class GameObject;
class SceneManager;

class UiRaycaster {
public:
    static GameObject* raycast(SceneManager& scenes, Vec2 screen);

private:
    static GameObject* hitInTree(GameObject& node, Vec2 screen, bool parentBlocks);
    static bool hitsSelf(GameObject& node, Vec2 screen, bool isBlockingGroup);
};

}  // namespace engine
