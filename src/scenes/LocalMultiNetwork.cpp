#include "scenes/LocalMultiNetwork.h"

namespace battle_scene {

void addLocalNetwork(netplateau&) {}

}  // namespace battle_scene
