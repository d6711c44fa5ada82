#include "scenes/SoloGameScene.h"

#include "battle/plateau.h"
#include "platform/engine/Engine.h"
#include "scenes/BattleSceneParts.h"
#include "services/quillmoorAds.h"

void buildSoloGameScene(engine::Scene&) { buildSoloGameScene(SoloGameDefinition::load(), SoloGameParts{}); }

// The order matters only where a part reads what an earlier one made: the manager first, then
// the boards' templates and units it lists, then the interface it refers to.
void buildSoloGameScene(const SoloGameDefinition& definition, SoloGameParts parts) {
    plateau* solo = nullptr;
    battle_scene::Context ctx =
        battle_scene::makeManagerAndCamera(definition.camera, [&solo](engine::GameObject& o) -> GamePlateauManager& {
            solo = &o.addComponent<plateau>();
            return *solo;
        });
    const engine::Ref<plateau> manager(*solo);
    ctx.start = [manager] {
        if (manager) manager->demarrer();
    };
    ctx.back = [manager] {
        if (manager) manager->retrouMenu();
    };
    ctx.confirmQuit = [manager] {
        if (manager) manager->exitGame();
    };
    battle_scene::addBoards(ctx, definition.launchPoints);
    battle_scene::addUnits(ctx, definition);
    battle_scene::addEffects(ctx, definition.projectile);
    if (parts.computerOpponent) battle_scene::addComputerOpponent(ctx);
    battle_scene::addInterface(ctx, definition.interface);
    battle_scene::addCards(ctx);
    battle_scene::addDialogs(ctx, definition.dialogs);
    solo->xpLoseAmount = ctx.quitCost;
    battle_scene::addEndScreen(ctx);
    battle_scene::addRankPopup(ctx, definition.dialogs.RankChange);
    if (parts.tutorial) battle_scene::addTutorial(ctx, definition);
    battle_scene::addSound(ctx);
    battle_scene::addLayout(ctx, definition);
    // After the interface, whose start counts this battle among those launched.
    engine::createGameObject("quillmoorAds").addComponent<quillmoorAds>().isInSoloGame = true;
}
