#pragma once
// Root of everything a scene owns. Each object carries a liveness token so that
// weak references (Ref<T>) read as null once it is destroyed.
#include <cassert>
#include <memory>
#include <string>

namespace engine {

class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { *alive_ = false; }

    const std::shared_ptr<bool>& aliveToken() const { return alive_; }
    bool alive() const { return *alive_; }

protected:
    // Marks the object dead before its memory goes, so refs stop resolving at once.
    void markDead() { *alive_ = false; }

private:
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// A weak handle to an Object (a GameObject or a Component). Reads as null after destroy.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { reset(target); }
    Ref(T& target) { reset(&target); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : ptr_(other.rawUnchecked()), token_(other.token()) {}

    T* get() const { return token_ && *token_ ? ptr_ : nullptr; }
    T* operator->() const { return checked(); }
    T& operator*() const { return *checked(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }

    void reset(T* target = nullptr) {
        ptr_ = target;
        token_ = target ? target->aliveToken() : nullptr;
    }

    T* rawUnchecked() const { return ptr_; }
    const std::shared_ptr<bool>& token() const { return token_; }

private:
    T* checked() const {
        T* target = get();
        assert(target && "an object or component used through a reference after it was destroyed");
        return target;
    }

    T* ptr_ = nullptr;
    std::shared_ptr<bool> token_;
};

}  // namespace engine
