#pragma once
// A static value that each engine of a process keeps for itself: it reads and writes the value
// of the current engine's runtime, made with T's default at first use.
//
//   static inline engine::EngineLocal<engine::Ref<engine::GameObject>> cardTile;
#include <cstddef>
#include <utility>

#include "platform/core/Runtime.h"

namespace engine {

template <class T>
class EngineLocal {
public:
    EngineLocal() = default;
    EngineLocal(const EngineLocal&) = delete;
    EngineLocal& operator=(const EngineLocal&) = delete;

    T& value() const { return Runtime::current().local<T>(slot_); }
    T& operator*() const { return value(); }
    T* operator->() const { return &value(); }
    operator T&() const { return value(); }  // NOLINT(google-explicit-constructor): reads as the value

    template <class U>
    EngineLocal& operator=(U&& v) {
        value() = std::forward<U>(v);
        return *this;
    }

private:
    const std::size_t slot_ = detail::nextTypeSlot();
};

}  // namespace engine
