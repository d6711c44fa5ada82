#include "records/PersistentManagerScript.h"

#include "platform/core/Singleton.h"
#include "platform/engine/Engine.h"

void PersistentManagerScript::awake() {
    if (engine::registerFirst(Instance, *this)) engine::dontDestroyOnLoad(gameObject());
}

PersistentManagerScript& PersistentManagerScript::get() {
    if (!Instance) {
        auto& record = engine::createGameObject("PersistentManager").addComponent<PersistentManagerScript>();
        // Inside a scene build the record wakes only when the build ends; it is the record already.
        if (!Instance) Instance.reset(&record);
    }
    return *Instance;
}
