#pragma once
// The room's synchronised scene load on one device. The master's load reaches the others as a
// request from the service, and the game of every device usually asks for the same scene itself
// as well: whichever of the two requests comes second is the same load and is absorbed, so that
// each device loads the scene once, however the network orders them.
#include <memory>
#include <string>

namespace engine {

class AsyncOperation;
class SceneManager;

class RoomSceneSync {
public:
    explicit RoomSceneSync(SceneManager& scenes) : scenes_(scenes) {}

    // This device's game asks for `scene`; the master's request for it, when it comes, is absorbed.
    std::shared_ptr<AsyncOperation> requestedHere(const std::string& scene, bool master);
    // The master asked the room for `scene`.
    void requestedByMaster(const std::string& scene);
    // Leaving the room ends every pairing.
    void reset();
    const std::shared_ptr<AsyncOperation>& operation() const { return operation_; }

private:
    bool loading(const std::string& scene) const;
    std::shared_ptr<AsyncOperation> start(const std::string& scene);

    SceneManager& scenes_;
    std::shared_ptr<AsyncOperation> operation_;
    std::string scene_;        // of operation_
    std::string awaitMaster_;  // loaded on this device's request; the master's request is the same load
    std::string awaitHere_;    // loaded on the master's request; this device's own request is the same load
};

}  // namespace engine
