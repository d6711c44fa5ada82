#include "platform/core/Template.h"

#include <spdlog/spdlog.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace engine {

GameObject& Template::instantiate(GameObject* parent) const {
    Engine& engine = Engine::current();
    engine.beginConstruction();
    GameObject* made = nullptr;
    if (factory_) {
        made = &factory_(parent);
    } else {
        spdlog::error("Template '{}' has no factory; making an empty object", name_);
        made = &engine.scenes().activeScene().createObject(name_, parent);
    }
    engine.endConstruction();
    return *made;
}

GameObject& Template::instantiate(Vec3 worldPosition, GameObject* parent) const {
    Engine& engine = Engine::current();
    engine.beginConstruction();  // the position is set before the clone wakes
    GameObject& made = instantiate(parent);
    made.transform().setPosition(worldPosition);
    engine.endConstruction();
    return made;
}

}  // namespace engine
