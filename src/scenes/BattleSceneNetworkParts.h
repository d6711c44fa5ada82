#pragma once
// The parts that both network battles ("localMultiGame", "onlineMultiGame") add to the battle
// they share with "SoloGame": the notice of the opponent's departure and the end screen's
// rematch.
#include "platform/core/GameObject.h"
#include "scenes/BattleSceneParts.h"
#include "scenes/LocalMultiGameDefinition.h"

class netplateau;
class interfaceMulti;

namespace battle_scene {

// The battle's manager of kind `Manager` and the camera, the start and back controls bound to the
// manager, and shells that fly as `Shell` does; `battle` receives the manager made.
template <class Manager, class Shell>
Context makeNetworkBattleContext(const SoloGameDefinition::Camera& camera, Manager*& battle) {
    Context ctx = makeManagerAndCamera(camera, [&battle](engine::GameObject& o) -> GamePlateauManager& {
        battle = &o.addComponent<Manager>();
        return *battle;
    });
    const engine::Ref<Manager> manager(*battle);
    ctx.start = [manager] {
        if (manager) manager->demarrer();
    };
    ctx.back = [manager] {
        if (manager) manager->retrouMenu();
    };
    ctx.placingPhrase = "oppPlacing";
    ctx.addShellFlight = [](engine::GameObject& shell) -> Projectile& { return shell.addComponent<Shell>(); };
    return ctx;
}

void addHasLeftDialog(netplateau& manager, engine::GameObject& canvas, const SoloGameDefinition::ButtonDialog& layout);
// The rematch button asks the other device, with the state of the request under it; the home
// button leaves as the back control does, so that the link ends with the battle.
void bindNetworkEndScreen(netplateau& manager, interfaceMulti& rematch,
                          const LocalMultiGameDefinition::Rematch& layout);

}  // namespace battle_scene
