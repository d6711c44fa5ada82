#pragma once
// The parts that both network battles ("localMultiGame", "onlineMultiGame") add to the battle
// they share with "SoloGame": the notice of the opponent's departure and the end screen's
// rematch.
#include "platform/core/GameObject.h"
#include "scenes/LocalMultiGameDefinition.h"

class netplateau;
class interfaceMulti;

namespace battle_scene {

void addHasLeftDialog(netplateau& manager, engine::GameObject& canvas, const SoloGameDefinition::ButtonDialog& layout);
// The rematch button asks the other device, with the state of the request under it; the home
// button leaves as the back control does, so that the link ends with the battle.
void bindNetworkEndScreen(netplateau& manager, interfaceMulti& rematch,
                          const LocalMultiGameDefinition::Rematch& layout);

}  // namespace battle_scene
