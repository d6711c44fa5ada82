#pragma once
// Base of every behaviour attached to a GameObject. The engine calls its hooks in frame order
// (see Engine.h); sequences and delayed calls it starts end when it is destroyed.
#include <cassert>
#include <functional>
#include <string>
#include <unordered_map>

#include "platform/core/Object.h"
#include "platform/core/Scheduler.h"
#include "platform/core/Task.h"

namespace engine {

class GameObject;
class Transform;
class Collider2D;

class Component : public Object {
public:
    ~Component() override;

    GameObject& gameObject() const {
        assert(gameObject_ && alive() && "a component used after its object died");
        return *gameObject_;
    }
    Transform& transform() const;
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    template <class T>
    T* getComponent() const;

    // Lifecycle hooks.
    virtual void awake() {}
    virtual void start() {}
    // The base bodies note that a class does not override them, so the frame skips them after.
    virtual void update() { hooks_ &= ~kUpdate; }
    virtual void fixedUpdate() { hooks_ &= ~kFixedUpdate; }
    virtual void lateUpdate() { hooks_ &= ~kLateUpdate; }
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}

    // Trigger contacts, delivered after a fixed step to the components of both objects.
    virtual void onTriggerEnter2D(Collider2D&) {}
    virtual void onTriggerStay2D(Collider2D&) {}
    virtual void onTriggerExit2D(Collider2D&) {}

    // Timed sequences. Refused (with a log line) while the object is inactive.
    Coroutine startCoroutine(Task task);
    void stopCoroutine(const Coroutine& c);
    void stopAllCoroutines();

    // Delayed calls by name, through the table of named operations (see bindInvokable).
    void invoke(const std::string& name, double delay);
    void invokeRepeating(const std::string& name, double delay, double rate);
    void cancelInvoke(const std::string& name);
    void cancelInvoke();
    bool isInvoking(const std::string& name) const;
    bool isInvoking() const;
    // Runs a named operation now; false when no operation has that name.
    bool callByName(const std::string& name);
    bool hasInvokable(const std::string& name) const { return invokables_.count(name) != 0; }

protected:
    void bindInvokable(const std::string& name, std::function<void()> fn) { invokables_[name] = std::move(fn); }
    template <class C>
    void bindInvokable(const std::string& name, void (C::*method)()) {
        C* self = static_cast<C*>(this);
        invokables_[name] = [self, method] { (self->*method)(); };
    }

private:
    friend class GameObject;
    friend class Scene;
    friend class Engine;
    friend class Runtime;

    static constexpr unsigned kUpdate = 1, kFixedUpdate = 2, kLateUpdate = 4;
    unsigned hooks_ = kUpdate | kFixedUpdate | kLateUpdate;  // frame hooks that may be overridden

    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableNotified_ = false;  // onEnable was delivered and onDisable not yet
    bool destroyed_ = false;
    std::unordered_map<std::string, std::function<void()>> invokables_;

    // Delivers onEnable/onDisable to match the current active-and-enabled state.
    void refreshEnabledState();
    void runAwake();
    void runDestroy();
};

}  // namespace engine

// Components are used with their objects; bring the object in for callers.
#include "platform/core/GameObject.h"
