#pragma once
// Finds the UI object under a screen point: developer panels first, then canvases from the
// highest sorting order, within a canvas in reverse draw order (last sibling on top). A hit is
// a raycast-target Graphic containing the point, or a blocking CanvasGroup's own rectangle; a
// group that does not block makes its subtree transparent.
#include "platform/input/Raycaster.h"

namespace engine {

class UiRenderer;

class UiRaycaster : public Raycaster {
public:
    // Hits what the UI renderer draws, topmost first.
    explicit UiRaycaster(UiRenderer& ui) : ui_(ui) {}
    GameObject* raycast(SceneManager& scenes, Vec2 screen) override;

private:
    static GameObject* hitInTree(GameObject& node, Vec2 screen, bool parentBlocks);
    static bool hitsSelf(GameObject& node, Vec2 screen, bool isBlockingGroup);

    UiRenderer& ui_;
};

}  // namespace engine
