#include "scenes/SoloGameScene.h"

#include "scenes/BattleSceneParts.h"
#include "scenes/SceneData.h"

// The order matters only where a part reads what an earlier one made: the manager first, then
// the boards' templates and units it lists, then the interface it refers to.
void buildSoloGameScene(engine::Scene&) {
    const auto& data = scenedata::load("solo_game");
    battle_scene::Context ctx = battle_scene::makeManagerAndCamera(data);
    battle_scene::addBoards(ctx, data);
    battle_scene::addUnits(ctx, data);
    battle_scene::addEffects(ctx, data);
    battle_scene::addComputerOpponent(ctx, data);
    battle_scene::addInterface(ctx, data);
    battle_scene::addDialogs(ctx);
    battle_scene::addTutorial(ctx, data);
    battle_scene::addSound(ctx);
}
