#pragma once
// The network part of "localMultiGame": the objects "Network Manager custom" (network manager and
// discovery) and the match controller, wired to the scene's battle manager.
class netplateau;

namespace battle_scene {

void addLocalNetwork(netplateau& manager);

}  // namespace battle_scene
