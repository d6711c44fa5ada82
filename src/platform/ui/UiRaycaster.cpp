/*
 * Walks the panels and then the canvas trees from last drawn to first and returns the first object
 * hit, or null. The orders come from UiRenderer, so hits follow what lies on top on screen.
 * hitInTree hands the blocking state of the groups down the tree and tests a node itself only
 * after its children have declined.
 */
#include "platform/ui/UiRaycaster.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/DevPanel.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiRenderer.h"

namespace engine {

namespace {

const CanvasGroup* activeGroup(const GameObject& node) {
    // A disabled group counts as absent, so the state inherited from above passes through it.
    const auto* group = node.getComponent<CanvasGroup>();
    return group && group->enabled() ? group : nullptr;
}

// A rectangle shrunk to nothing (a closed popup) takes no hits, even exactly on its pivot.
bool containsPoint(const GameObject& node, Vec2 screen) {
    const auto* rt = node.getComponent<RectTransform>();
    if (!rt) return false;
    const Rect r = rt->screenRect();
    return r.w > 0 && r.h > 0 && r.contains(screen);
}

}  // namespace

GameObject* UiRaycaster::raycast(SceneManager& scenes, Vec2 screen) {
    const auto& panels = ui_.panelsInDrawOrder(scenes);
    for (auto it = panels.rbegin(); it != panels.rend(); ++it)
        if ((*it)->hitTest(screen)) return &(*it)->gameObject();
    const auto& canvases = ui_.canvasesInDrawOrder(scenes);
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it)
        if (GameObject* hit = hitInTree((*it)->gameObject(), screen, true)) return hit;
    return nullptr;
}

GameObject* UiRaycaster::hitInTree(GameObject& node, Vec2 screen, bool parentBlocks) {
    const CanvasGroup* group = activeGroup(node);
    bool blocks = parentBlocks;
    // Without ignoreParentGroups a group can only switch blocking off; with it, its own
    // blocksRaycasts decides alone.
    if (group) blocks = group->blocksRaycasts && (parentBlocks || group->ignoreParentGroups);
    // Outside a mask (the mask's own rectangle included) nothing is there to hit.
    if (const RectMask* mask = RectMask::of(node); mask && !mask->clip(std::nullopt).contains(screen)) return nullptr;
    const auto& children = node.children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        GameObject& child = **it;
        // A nested canvas is a root of its own.
        if (!child.activeSelf() || child.destroyed() || child.getComponent<Canvas>()) continue;
        if (GameObject* hit = hitInTree(child, screen, blocks)) return hit;
    }
    // The children were searched even where this node does not block, since a group further down
    // may ignore its parents.
    return blocks && hitsSelf(node, screen, group != nullptr) ? &node : nullptr;
}

bool UiRaycaster::hitsSelf(GameObject& node, Vec2 screen, bool isBlockingGroup) {
    if (!containsPoint(node, screen)) return false;
    // Only blocking nodes get here, so a group found on this one does block and needs no Graphic
    // to take the hit.
    if (isBlockingGroup) return true;
    for (const auto& c : node.components()) {
        const auto* g = dynamic_cast<const Graphic*>(c.get());
        if (g && g->alive() && g->enabled() && g->raycastTarget) return true;
    }
    return false;
}

}  // namespace engine
