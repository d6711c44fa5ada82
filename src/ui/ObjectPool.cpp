/*
 * Hands out inactive pooled objects at a given position and instantiates the template when none is
 * free; new and reused objects alike are restarted before they are returned.
 */
#include "ui/ObjectPool.h"

#include "platform/core/GameObject.h"
#include "ui/RecycleObject.h"

engine::GameObject& ObjectPool::NextObject(engine::Vec3 pos) {
    RecycleObject* taken = nullptr;
    for (const engine::Ref<RecycleObject>& instance : poolInstances) {
        RecycleObject* recycle = instance.get();
        // An inactive object counts as free; references whose object is gone are skipped.
        if (!recycle || recycle->gameObject().activeSelf()) continue;
        recycle->transform().setPosition(pos);
        taken = recycle;
    }
    if (!taken) {
        engine::GameObject& made = poolTemplate.instantiate(pos, &gameObject());
        taken = &adopt(made);
    }
    taken->Restart();
    return taken->gameObject();
}

RecycleObject& ObjectPool::adopt(engine::GameObject& instance) {
    if (instance.parent() != &gameObject()) instance.setParent(&gameObject());
    RecycleObject* recycle = instance.getComponent<RecycleObject>();
    // Added when the template lacks one, because the pool tracks its objects through this
    // component.
    if (!recycle) recycle = &instance.addComponent<RecycleObject>();
    poolInstances.emplace_back(recycle);
    return *recycle;
}
