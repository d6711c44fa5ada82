/*
 * Keeps one active scene, replaced on each load, and a persistent one that loads leave alone. Load
 * requests are merely recorded; processPending carries them out through loadSceneNow, which tears
 * down the old scene before building the new.
 */
#include "platform/core/SceneManager.h"

#include <spdlog/spdlog.h>

#include "platform/core/Runtime.h"

namespace engine {

SceneManager::SceneManager(Runtime& runtime)
    : runtime_(runtime),
      active_(std::make_unique<Scene>("")),
      persistent_(std::make_unique<Scene>("DontDestroyOnLoad")) {}

SceneManager::~SceneManager() {
    const Runtime::Scope in(runtime_);
    active_->destroyAll();
    persistent_->destroyAll();
}

void SceneManager::registerScene(const std::string& name, Builder builder) { builders_[name] = std::move(builder); }

void SceneManager::loadScene(const std::string& name) {
    if (!hasScene(name)) {
        spdlog::error("Scene '{}' couldn't be loaded because it is not registered", name);
        return;
    }
    // A later request before the next processPending replaces this one.
    pending_ = name;
}

std::shared_ptr<AsyncOperation> SceneManager::loadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    op->scene_ = name;
    if (!hasScene(name)) {
        spdlog::error("Scene '{}' couldn't be loaded because it is not registered", name);
        // Marked done at once, so code waiting on the operation does not wait forever.
        op->done_ = true;
        return op;
    }
    async_ = op;
    return op;
}

bool SceneManager::loadSceneNow(const std::string& name) {
    auto it = builders_.find(name);
    if (it == builders_.end()) {
        spdlog::error("Scene '{}' couldn't be loaded because it is not registered", name);
        return false;
    }
    const Runtime::Scope in(runtime_);
    // Hooks run here while active_ still refers to the old scene.
    active_->destroyAll();
    active_ = std::make_unique<Scene>(name);
    runtime_.markSceneLoaded();
    runtime_.beginConstruction();
    it->second(*active_);
    runtime_.endConstruction();
    return true;
}

void SceneManager::processPending() {
    if (!pending_.empty()) {
        // Emptied before the load, so a loadScene call made by a hook or builder survives to the
        // next frame.
        const std::string name = std::move(pending_);
        pending_.clear();
        loadSceneNow(name);
    }
    if (async_) {
        // A background load reports progress over a few frames, then activates when allowed.
        if (async_->progress_ < 0.9f) {
            // Progress goes 0.3, 0.6, 0.9 over three calls, so activation comes on the fourth at
            // the earliest.
            async_->progress_ = std::min(0.9f, async_->progress_ + 0.3f);
        } else if (async_->allowSceneActivation) {
            auto op = std::move(async_);
            async_.reset();
            loadSceneNow(op->scene_);
            op->progress_ = 1.0f;
            op->done_ = true;
        }
    }
}

}  // namespace engine
