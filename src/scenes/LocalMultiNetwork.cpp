/*
 * Makes the object holding the network manager and discovery and a second one for the match
 * controller, then gives the battle manager references to both. An object named "interfaceMulti"
 * gets the same two if it is found, so it has to be created before this call.
 */
#include "scenes/LocalMultiNetwork.h"

#include "battle/netplateau.h"
#include "network/DiscoveryBroadcaster.h"
#include "network/MatchController.h"
#include "network/NetwrkManagerCustom.h"
#include "platform/engine/Engine.h"
#include "ui/interfaceMulti.h"

namespace battle_scene {

void addLocalNetwork(netplateau& manager) {
    engine::GameObject& networkObject = engine::createGameObject("Network Manager custom");
    auto& network = networkObject.addComponent<NetwrkManagerCustom>();
    network.NetDiscovery.reset(&networkObject.addComponent<DiscoveryBroadcaster>());
    auto& match = engine::createGameObject("MatchController").addComponent<MatchController>();
    manager.matchController.reset(&match);
    manager.networkManager.reset(&networkObject);
    // Found by name: instances register only once the scene starts.
    engine::GameObject* rematchObject = engine::GameObject::find("interfaceMulti");
    // A scene with no such object, or one without the component, is no error: the battle manager
    // is wired either way.
    if (interfaceMulti* rematch = rematchObject ? rematchObject->getComponent<interfaceMulti>() : nullptr) {
        rematch->matchController.reset(&match);
        rematch->networkManager.reset(&networkObject);
    }
}

}  // namespace battle_scene
