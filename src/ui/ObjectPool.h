#pragma once
// The copies of one poolable template. Its instances are children of its own object, so they
// end with the scene the pool was made in.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Template.h"

class RecycleObject;

class ObjectPool : public engine::Component {
public:
    engine::Template poolTemplate;
    // Every instance made, in creation order.
    std::vector<engine::Ref<RecycleObject>> poolInstances;

    // Every inactive instance is moved to `pos` and the last of them is taken; with none, a new
    // one is made at `pos`. The instance taken is restarted (active).
    engine::GameObject& NextObject(engine::Vec3 pos);
    // Takes an instance made outside the pool (the first copy of its template) as its own.
    RecycleObject& adopt(engine::GameObject& instance);
};
