#pragma once
// The state of one running game that the core module keeps: its clock, its chance, its scenes,
// its scheduler, the components waiting to wake or start, the `Instance` of every singleton
// class, and the services the other modules hang on it. Each engine owns one runtime and makes
// it current while it works, so that two engines in one process never share any of it.
#include <cassert>
#include <cstddef>
#include <memory>
#include <random>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Scheduler.h"
#include "platform/core/Time.h"

namespace engine {

class Component;
class SceneManager;

// What the core needs of the screen (canvases and cameras scale to it); the backend provides it.
class Screen {
public:
    virtual ~Screen() = default;
    virtual Vec2 screenSize() const = 0;
};

namespace detail {
std::size_t nextTypeSlot();
// A small index per type, given at first use, so per-runtime tables are plain vectors.
template <class T>
std::size_t typeSlot() {
    static const std::size_t slot = nextTypeSlot();
    return slot;
}
}  // namespace detail

class Runtime {
public:
    Runtime();
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // The runtime of the engine at work on this thread. Using the engine with none is a bug.
    static Runtime& current() {
        assert(current_ && "no engine is current on this thread");
        return *current_;
    }
    static bool exists() { return current_ != nullptr; }
    // Stays current until another runtime is made current or this one ends; when the current
    // runtime ends, the newest runtime still alive becomes current.
    void makeCurrent() { current_ = this; }

    // Makes a runtime current for a scope and restores the previous one after.
    class Scope {
    public:
        explicit Scope(Runtime& runtime) : previous_(current_) { current_ = &runtime; }
        ~Scope() { current_ = previous_; }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        Runtime* previous_;
    };

    Time::State& time() { return time_; }
    std::mt19937& random() { return random_; }
    SceneManager& scenes() { return *scenes_; }
    Scheduler& scheduler() { return scheduler_; }

    // Marks the moment a scene finished loading (time since the scene loaded starts there).
    void markSceneLoaded() {
        time_.levelLoadTime = time_.time;
        fixedAccumulator_ = 0;
    }
    // Game time not yet consumed by fixed steps.
    double& fixedAccumulator() { return fixedAccumulator_; }

    Vec2 screenSize() const { return screen_ ? screen_->screenSize() : Vec2{0, 0}; }
    void setScreen(const Screen* screen) { screen_ = screen; }

    // While a construction scope is open (a scene build, a template), new components wake only
    // when the outermost scope closes, so that the builder's field values are in place.
    void beginConstruction() { ++constructionDepth_; }
    void endConstruction();
    bool constructing() const { return constructionDepth_ > 0; }
    void queueAwake(Component& c);
    // Components that woke and wait for their start hook (run before their first update).
    void queueStart(Component& c);
    // Runs the start hook of every queued component that is active and enabled.
    void runStarts();

    // The `Instance` of singleton class T in this runtime (see InstanceSlot).
    template <class T>
    Ref<Object>& instanceOf() {
        return slot(instances_, detail::typeSlot<T>());
    }

    // The value of an EngineLocal in this runtime, made at first use.
    template <class T>
    T& local(std::size_t slot) {
        auto& held = Runtime::slot(locals_, slot);
        if (!held) held = std::make_shared<T>();
        return *static_cast<T*>(held.get());
    }

    // A service another module provides to this runtime (the event system, the audio device...);
    // null when none is provided.
    template <class T>
    T* service() const {
        const std::size_t i = detail::typeSlot<T>();
        return i < services_.size() ? static_cast<T*>(services_[i]) : nullptr;
    }
    template <class T>
    void provide(T* service) {
        slot(services_, detail::typeSlot<T>()) = service;
    }

    // Ends the scheduler's work and frees every scene while this runtime is still current, so
    // that the components' last hooks see their own runtime.
    void shutDown();

private:
    template <class V>
    static typename V::value_type& slot(V& table, std::size_t i) {
        if (i >= table.size()) table.resize(i + 1);
        return table[i];
    }

    static thread_local Runtime* current_;
    static thread_local std::vector<Runtime*> live_;

    Time::State time_;
    std::mt19937 random_{12345u};
    std::unique_ptr<SceneManager> scenes_;
    Scheduler scheduler_;
    double fixedAccumulator_ = 0;
    const Screen* screen_ = nullptr;
    int constructionDepth_ = 0;
    std::vector<Ref<Component>> pendingAwake_;
    std::vector<Ref<Component>> pendingStart_;
    std::vector<Ref<Object>> instances_;
    std::vector<void*> services_;
    std::vector<std::shared_ptr<void>> locals_;
};

}  // namespace engine
