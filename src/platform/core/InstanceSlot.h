#pragma once
// The static `Instance` of a singleton component class. It reads like a Ref<T>, but what it
// holds lives in the current engine's runtime, so each engine of a process has its own.
//
//   class HomeManager : public engine::Component {
//   public:
//       static inline engine::InstanceSlot<HomeManager> Instance;
//   };
#include <cassert>

#include "platform/core/Object.h"
#include "platform/core/Runtime.h"

namespace engine {

template <class T>
class InstanceSlot {
public:
    InstanceSlot() = default;
    InstanceSlot(const InstanceSlot&) = delete;
    InstanceSlot& operator=(const InstanceSlot&) = delete;

    T* get() const {
        if (!Runtime::exists()) return nullptr;
        return static_cast<T*>(Runtime::current().instanceOf<T>().get());
    }
    T* operator->() const { return checked(); }
    T& operator*() const { return *checked(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const T* p) const { return get() == p; }
    operator Ref<T>() const { return Ref<T>(get()); }

    T* checked() const {
        T* target = get();
        assert(target && "a singleton used while no instance of it exists");
        return target;
    }

    void reset(T* target = nullptr) { Runtime::current().instanceOf<T>().reset(target); }
    InstanceSlot& operator=(T* target) {
        reset(target);
        return *this;
    }
};

}  // namespace engine
