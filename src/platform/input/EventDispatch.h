#pragma once
// Finds the object that handles an event kind (the hit object or its nearest ancestor with an
// active component implementing the interface) and delivers the event to its handlers.
#include <vector>

#include "platform/core/GameObject.h"

namespace engine {

class EventDispatch {
public:
    // The first object from `from` upward with an active component implementing any of H.
    template <class... H>
    static GameObject* handlerObject(GameObject* from) {
        for (GameObject* o = from; o; o = o->parent())
            if (handles<H...>(*o)) return o;
        return nullptr;
    }

    // Calls `call(handler)` on every active H of the target. Handlers may destroy objects,
    // so the list is taken first and each one is checked again before its call.
    template <class H, class Fn>
    static void send(GameObject* target, Fn&& call) {
        if (!target) return;
        std::vector<Ref<Component>> handlers;
        for (const auto& c : target->components())
            if (isReceiver(*c) && dynamic_cast<H*>(c.get())) handlers.emplace_back(c.get());
        for (const auto& ref : handlers)
            if (Component* c = ref.get(); c && isReceiver(*c)) call(*dynamic_cast<H*>(c));
    }

    // send() to the handler object found from `from`; returns that object (null when none).
    template <class H, class Fn>
    static GameObject* bubble(GameObject* from, Fn&& call) {
        GameObject* target = handlerObject<H>(from);
        send<H>(target, call);
        return target;
    }

private:
    static bool isReceiver(const Component& c) { return c.alive() && c.isActiveAndEnabled(); }

    template <class... H>
    static bool handles(const GameObject& o) {
        for (const auto& c : o.components())
            if (isReceiver(*c) && (... || (dynamic_cast<H*>(c.get()) != nullptr))) return true;
        return false;
    }
};

}  // namespace engine
