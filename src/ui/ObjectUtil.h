#pragma once
// Makes and retires objects, through a pool for the templates whose objects carry a
// RecycleObject. Pools are kept by template name for the whole run; a pool whose object ended
// with an earlier scene is left behind and a new one is made for the template in the scene at
// work, so a retired scene's objects are never handed out.
#include <string>
#include <unordered_map>

#include "platform/core/EngineLocal.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Template.h"

namespace engine {
class GameObject;
}
class ObjectPool;

class ObjectUtil {
public:
    using PoolMap = std::unordered_map<std::string, engine::Ref<ObjectPool>>;
    static inline engine::EngineLocal<PoolMap> pools;

    // An active object from the template at x = pos.x, a random whole y from -25 to 0 (spread
    // over the sky's height) and z = -1.
    static engine::GameObject& Instantiate(const engine::Template& original, engine::Vec3 pos);
    // Sends a pooled object back to its pool; destroys any other.
    static void Destroy(engine::GameObject& object);

private:
    static engine::GameObject& startPool(const engine::Template& original, engine::GameObject& first);
};
