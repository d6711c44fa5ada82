/*
 * Turns a screen point into a world point through the main camera, gathers the colliders
 * overlapping it in the active scene's physics world, and keeps the topmost object in one pass.
 * The comparison uses three keys in turn, a later one deciding only when the earlier ones tie.
 */
#include "platform/input/WorldRaycaster.h"

#include <algorithm>
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"

namespace engine {

namespace {

// A shape with no picture of its own (a press target) is ordered with its nearest drawn ancestor.
int sortingOrderOf(const GameObject& o) {
    for (const GameObject* at = &o; at; at = at->parent())
        if (const auto* sprite = at->getComponent<SpriteRenderer>()) return sprite->sortingOrder;
    // With no sprite on the object or its ancestors, it competes as if its order were 0.
    return 0;
}

// Position in its scene's creation order; objects of the active scene count after persistent ones.
long creationRank(const GameObject& o) {
    const auto& objects = o.scene().objects();
    auto it = std::find_if(objects.begin(), objects.end(), [&o](const auto& p) { return p.get() == &o; });
    const long index = static_cast<long>(it - objects.begin());
    // The offset outranks plain list positions: index 3 in the active scene becomes 1073741827,
    // above index 500 in another scene.
    return &o.scene() == &Runtime::current().scenes().activeScene() ? index + (1L << 30) : index;
}

bool drawnAbove(const GameObject& a, const GameObject& b) {
    const int orderA = sortingOrderOf(a), orderB = sortingOrderOf(b);
    if (orderA != orderB) return orderA > orderB;
    const float zA = a.transform().position().z, zB = b.transform().position().z;
    if (zA != zB) return zA < zB;
    return creationRank(a) > creationRank(b);
}

}  // namespace

GameObject* WorldRaycaster::raycast(SceneManager& scenes, Vec2 screen) {
    const Camera* camera = Camera::main();
    if (!camera) return nullptr;
    hits_.clear();
    PhysicsWorld::of(scenes.activeScene()).overlapPointAll(camera->screenToWorldPoint(screen).xy(), hits_);
    GameObject* best = nullptr;
    for (Collider2D* c : hits_) {
        if (!c->isActiveAndEnabled()) continue;
        GameObject& o = c->gameObject();
        // An object with several colliders can turn up more than once, so it is not compared with
        // itself.
        if (!best || (&o != best && drawnAbove(o, *best))) best = &o;
    }
    return best;
}

}  // namespace engine
