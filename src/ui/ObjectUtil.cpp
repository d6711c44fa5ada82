/*
 * Hands out objects from templates and takes them back, reusing those that carry a RecycleObject.
 * Instantiate looks up a live pool by template name and asks it for an object. Without one it
 * makes a copy, and startPool builds a pool around that copy if it can be recycled. Destroy shuts
 * a recyclable object down so that its pool can take it again.
 */
#include "ui/ObjectUtil.h"

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/engine/Engine.h"
#include "ui/ObjectPool.h"
#include "ui/RecycleObject.h"

namespace {
constexpr int kLowestY = -25;
constexpr float kDepth = -1.0f;
}  // namespace

engine::GameObject& ObjectUtil::Instantiate(const engine::Template& original, engine::Vec3 pos) {
    // The upper bound is exclusive, so 1 lets 0 be drawn; the caller's y and z are ignored.
    const engine::Vec3 position{pos.x, static_cast<float>(engine::Random::range(kLowestY, 1)), kDepth};
    PoolMap& map = pools;
    if (auto found = map.find(original.name()); found != map.end())
        if (ObjectPool* pool = found->second.get()) return pool->NextObject(position);
    // First use, or the pool ended with an earlier scene: a copy tells whether the template pools.
    engine::GameObject& made = original.instantiate(position);
    if (!made.getComponent<RecycleObject>()) return made;
    return startPool(original, made);
}

engine::GameObject& ObjectUtil::startPool(const engine::Template& original, engine::GameObject& first) {
    auto& pool = engine::createGameObject(original.name() + "ObjectPool").addComponent<ObjectPool>();
    pool.poolTemplate = original;
    // Replaces an entry whose pool has ended; a plain insert would keep the dead one, and each
    // later call would start another pool.
    pools->insert_or_assign(original.name(), engine::Ref<ObjectPool>(&pool));
    pool.adopt(first).Restart();
    return first;
}

void ObjectUtil::Destroy(engine::GameObject& object) {
    if (auto* recycle = object.getComponent<RecycleObject>()) {
        recycle->Shutdown();
        return;
    }
    engine::destroy(object);
}
