/*
 * Pairs the two requests for one scene by name: the one that comes first starts the load and may
 * note that the other side's is still due, and the second clears that note without loading again.
 */
#include "platform/rooms/RoomSceneSync.h"

#include <spdlog/spdlog.h>

#include "platform/core/SceneManager.h"

namespace engine {

std::shared_ptr<AsyncOperation> RoomSceneSync::requestedHere(const std::string& scene, bool master) {
    if (awaitHere_ == scene) {
        awaitHere_.clear();
        return operation_;
    }
    if (loading(scene)) return operation_;
    // Another scene is wanted now, so the older master request no longer waits for its pair.
    awaitHere_.clear();
    if (!master) awaitMaster_ = scene;
    return start(scene);
}

void RoomSceneSync::requestedByMaster(const std::string& scene) {
    if (awaitMaster_ == scene) {
        awaitMaster_.clear();
        return;
    }
    if (loading(scene)) return;
    awaitHere_ = scene;
    spdlog::info("Loading scene '{}' as the room's master asked", scene);
    start(scene);
}

void RoomSceneSync::reset() {
    awaitMaster_.clear();
    awaitHere_.clear();
}

bool RoomSceneSync::loading(const std::string& scene) const {
    // A finished load does not count, so the same scene can be loaded again later.
    return operation_ && scene_ == scene && !operation_->isDone();
}

std::shared_ptr<AsyncOperation> RoomSceneSync::start(const std::string& scene) {
    scene_ = scene;
    operation_ = scenes_.loadSceneAsync(scene);
    return operation_;
}

}  // namespace engine
