#include "scenes/OnlineMultiGameScene.h"

#include "battle/ProjectileOnline.h"
#include "battle/oIaPlayerNet.h"
#include "battle/oNetplateau.h"
#include "network/oNetPlayer.h"
#include "platform/engine/Engine.h"
#include "scenes/BattleSceneNetworkParts.h"
#include "scenes/BattleSceneParts.h"
#include "scenes/LocalMultiGameDefinition.h"
#include "ui/oInterfaceMulti.h"

namespace {

// The quit question's confirmation leaves the battle, at the cost the question shows.
battle_scene::Context makeContext(const SoloGameDefinition::Camera& camera, oNetplateau*& battle) {
    battle_scene::Context ctx = battle_scene::makeNetworkBattleContext<oNetplateau, ProjectileOnline>(camera, battle);
    const engine::Ref<oNetplateau> manager(*battle);
    ctx.confirmQuit = [manager] {
        if (manager) manager->exitGame();
    };
    return ctx;
}

}  // namespace

// The local-network battle's parts, with the quit question of a battle that costs experience
// and the relay object in place of the local network. The layout of the shared parts is the
// local-network battle's.
void buildOnlineMultiGameScene(engine::Scene&) {
    const LocalMultiGameDefinition definition = LocalMultiGameDefinition::load();
    const SoloGameDefinition& battle = definition.battle;
    oNetplateau* made = nullptr;
    battle_scene::Context ctx = makeContext(battle.camera, made);
    oNetplateau& m = *made;
    battle_scene::addBoards(ctx, battle.launchPoints);
    battle_scene::addUnits(ctx, battle);
    battle_scene::addEffects(ctx, definition.projectile);
    battle_scene::addInterface(ctx, battle.interface);
    battle_scene::addCards(ctx);
    battle_scene::addDialogs(ctx, battle.dialogs);
    m.xpLoseAmount = ctx.quitCost;
    battle_scene::addHasLeftDialog(m, *ctx.dialogs, definition.DialogHasLeft);
    if (engine::GameObject* retour = ctx.dialogs->findChild("DialogRetour")) retour->setAsLastSibling();
    battle_scene::addEndScreen(ctx);
    battle_scene::addRankPopup(ctx, battle.dialogs.RankChange);
    battle_scene::addSound(ctx);
    battle_scene::addLayout(ctx, battle);
    engine::createGameObject("oIaPlayerNet").addComponent<oIaPlayerNet>();
    auto& rematch = engine::createGameObject("oInterfaceMulti").addComponent<oInterfaceMulti>();
    battle_scene::bindNetworkEndScreen(m, rematch, definition.rematch);
    auto& relay = engine::createGameObject("oNetPlayer").addComponent<oNetPlayer>();
    relay.battle.reset(&m);
    relay.rematch.reset(&rematch);
    m.onlineNetPlayer.reset(&relay);
    rematch.onlineNetPlayer.reset(&relay);
}
