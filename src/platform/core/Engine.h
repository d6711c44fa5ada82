#pragma once
// The engine instance: scenes, the scheduler, input routing, rendering and services.
//
// One frame, in order:
//   1. a scene load requested during the last frame happens
//   2. input events are routed (UI first, then colliders)
//   3. fixed steps of 0.02 s, as many as the elapsed time holds: fixedUpdate, physics step,
//      trigger callbacks
//   4. start() of components that have not started, then update()
//   5. delayed calls and timed sequences that are due
//   6. lateUpdate(), then objects destroyed during the frame are freed
//   7. render
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Scheduler.h"
#include "platform/core/SceneManager.h"
#include "platform/input/InputEvent.h"
#include "platform/input/TextEdit.h"

namespace engine {

class Backend;
class EventSystem;
class RenderSystem;
class PreferencesStore;
class Localization;
class Component;

struct EngineOptions {
    std::string assetDir;   // empty: the build's asset folder
    std::string prefsPath;  // empty: in memory only
    std::string language;   // empty: the system's language
};

class Engine {
public:
    Engine(std::unique_ptr<Backend> backend, EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& current();
    static bool exists();

    SceneManager& scenes() { return *scenes_; }
    Scheduler& scheduler() { return scheduler_; }
    EventSystem& events() { return *events_; }
    RenderSystem& render() { return *render_; }
    Backend& backend() { return *backend_; }
    PreferencesStore& prefs() { return *prefs_; }
    Localization& locale() { return *locale_; }
    const std::string& assetDir() const { return assetDir_; }

    // One frame of dt seconds of game time.
    void frame(double dt);
    // Runs frames on the backend's clock until quit is requested or the window closes.
    void run(double maxSeconds = -1);
    void requestQuit() { quit_ = true; }
    bool quitRequested() const { return quit_; }

    // Queued input, routed at the start of the next frame (tests inject here).
    void injectPointer(const PointerInput& p) { pendingPointers_.push_back(p); }
    void injectKey(const KeyInput& k) { pendingKeys_.push_back(k); }
    void injectText(const TextEdit& t) { pendingEdits_.push_back(t); }

    // While a construction scope is open (a scene build, a template), new components wake only
    // when the outermost scope closes, so that the builder's field values are in place.
    void beginConstruction() { ++constructionDepth_; }
    void endConstruction();
    bool constructing() const { return constructionDepth_ > 0; }
    void queueAwake(Component& c);
    // Components that woke and wait for their start hook (run before their first update).
    void queueStart(Component& c) { pendingStart_.emplace_back(&c); }

    // Marks the moment a scene finished loading (time since the scene loaded starts there).
    void markSceneLoaded();

private:
    void runFixedSteps(double dt);
    void runStarts();
    // Runs one frame hook on every started, active and enabled component that overrides it.
    template <class Fn>
    void forEachLiveComponent(unsigned hook, Fn&& fn);

    std::unique_ptr<Backend> backend_;
    std::unique_ptr<SceneManager> scenes_;
    Scheduler scheduler_;
    std::unique_ptr<EventSystem> events_;
    std::unique_ptr<RenderSystem> render_;
    std::unique_ptr<PreferencesStore> prefs_;
    std::unique_ptr<Localization> locale_;
    std::string assetDir_;
    std::vector<PointerInput> pendingPointers_;
    std::vector<KeyInput> pendingKeys_;
    std::vector<TextEdit> pendingEdits_;
    std::vector<Ref<Component>> pendingAwake_;
    std::vector<Ref<Component>> pendingStart_;
    int constructionDepth_ = 0;
    double fixedAccumulator_ = 0;
    bool quit_ = false;
    Engine* previous_ = nullptr;
};

}  // namespace engine

namespace engine {
class GameObject;
// A new object in its parent's scene, or as a root of the active scene.
GameObject& createGameObject(std::string name, GameObject* parent = nullptr);
}  // namespace engine
