#pragma once
// Scenes registered by name with a builder; loaded at once or in the background.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/core/Scene.h"

namespace engine {

class Runtime;

// Progress of a background load: 0 to 0.9 while loading, done once the scene is active.
class AsyncOperation {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool allowSceneActivation = true;

private:
    friend class SceneManager;
    std::string scene_;
    float progress_ = 0;
    bool done_ = false;
};

class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;

    // Scenes are built and freed with their runtime current, whichever engine calls.
    explicit SceneManager(Runtime& runtime);
    ~SceneManager();

    void registerScene(const std::string& name, Builder builder);
    bool hasScene(const std::string& name) const { return builders_.count(name) != 0; }

    // The load happens at the start of the next frame, like a scene change requested mid-frame.
    void loadScene(const std::string& name);
    std::shared_ptr<AsyncOperation> loadSceneAsync(const std::string& name);
    // Unloads the current scene and builds the named one right now (tests, start-up).
    bool loadSceneNow(const std::string& name);

    Scene& activeScene() { return *active_; }
    Scene& persistentScene() { return *persistent_; }
    const std::string& activeSceneName() const { return active_->name(); }

    // Called by the engine at the start of each frame.
    void processPending();
    template <class Fn>
    void forEachScene(Fn&& fn) {
        fn(*persistent_);
        fn(*active_);
    }

private:
    Runtime& runtime_;
    std::map<std::string, Builder> builders_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistent_;
    std::string pending_;
    std::shared_ptr<AsyncOperation> async_;
};

}  // namespace engine
