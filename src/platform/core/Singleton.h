#pragma once
// The two registration rules for static Instance fields, called from a component's awake().
#include "platform/core/GameObject.h"
#include "platform/core/InstanceSlot.h"

namespace engine {

// Newest wins: a new instance destroys the older one's object at once and takes its place.
template <class T>
void registerNewest(InstanceSlot<T>& instance, T& self) {
    T* old = instance.get();
    if (old && old != &self) destroyImmediate(old->gameObject());
    instance.reset(&self);
}

// First wins: a later copy destroys its own object. Returns false for that copy, which then
// must do nothing more.
template <class T>
bool registerFirst(InstanceSlot<T>& instance, T& self) {
    T* first = instance.get();
    if (first && first != &self) {
        destroyImmediate(self.gameObject());
        return false;
    }
    instance.reset(&self);
    return true;
}

}  // namespace engine
