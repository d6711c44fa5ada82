/*
 * Builds an object tree by calling the template's factory between beginConstruction and
 * endConstruction on the current runtime, so components wake after their fields are set.
 */
#include "platform/core/Template.h"

#include <spdlog/spdlog.h>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneManager.h"

namespace engine {

GameObject& Template::instantiate(GameObject* parent) const {
    Runtime& runtime = Runtime::current();
    runtime.beginConstruction();
    GameObject* made = nullptr;
    if (factory_) {
        made = &factory_(parent);
    } else {
        spdlog::error("Template '{}' has no factory; making an empty object", name_);
        // The fallback still yields an object, because callers get a reference.
        made = &runtime.scenes().activeScene().createObject(name_, parent);
    }
    runtime.endConstruction();
    return *made;
}

GameObject& Template::instantiate(Vec3 worldPosition, GameObject* parent) const {
    Runtime& runtime = Runtime::current();
    // This outer pair encloses the one in the call below, whose endConstruction therefore does not
    // end construction.
    runtime.beginConstruction();  // the position is set before the clone wakes
    GameObject& made = instantiate(parent);
    made.transform().setPosition(worldPosition);
    runtime.endConstruction();
    return made;
}

}  // namespace engine
