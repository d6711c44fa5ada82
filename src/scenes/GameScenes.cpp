/*
 * Ties each scene name to the function that builds it. The solo, local and online match scenes go
 * through a lambda that first settles the command line's choices, then builds the scene, then adds
 * helper objects to it. Each lambda keeps its own copy of the options, since the argument is gone
 * once registerGameScenes returns.
 */
#include "scenes/GameScenes.h"

#include "battle/AutoPlayer.h"
#include "battle/ReplayRecorder.h"
#include "platform/core/SceneManager.h"
#include "platform/engine/Engine.h"
#include "records/PersistentManagerScript.h"
#include "scenes/CartesScene.h"
#include "scenes/DemoScene.h"
#include "scenes/LocalMultiGameScene.h"
#include "scenes/MainMenuScene.h"
#include "scenes/OnlineMultiGameScene.h"
#include "scenes/PrematchScene.h"
#include "scenes/ReplayGameScene.h"
#include "scenes/RestartIntermediateScene.h"
#include "scenes/ShopScene.h"
#include "scenes/ShowcaseScene.h"
#include "scenes/SoloGameScene.h"

namespace {

// The command line stands in for the home screen's choice of mode: it fills the cross-scene
// record when the record is first made, and never overrides a choice made in the game.
void recordCommandLineChoice(const AppOptions& options) {
    // The test has to come before get(), which makes the record when there is none. The first
    // match of a run started straight from the command line takes the options; once a record
    // exists, its level and card setting stay as they are.
    if (PersistentManagerScript::Instance) return;
    PersistentManagerScript& record = PersistentManagerScript::get();
    record.IA_Level = options.aiLevel;
    record.playWithCards = options.cards;
}

}  // namespace

void registerGameScenes(engine::SceneManager& scenes, AppOptions options) {
    scenes.registerScene("Showcase", ShowcaseScene::build);
    scenes.registerScene("MainMenu", buildMainMenuScene);
    scenes.registerScene("Cartes", buildCartesScene);
    scenes.registerScene("Shop", buildShopScene);
    scenes.registerScene("DemoScene", buildDemoScene);
    scenes.registerScene("restartintermediate", buildRestartIntermediateScene);
    scenes.registerScene("SoloGame", [options](engine::Scene& scene) {
        // Recorded before the build, so that the record already holds the choice while the scene
        // is being made.
        recordCommandLineChoice(options);
        buildSoloGameScene(scene);
        if (options.autoplay) engine::createGameObject("AutoPlayer").addComponent<AutoPlayer>();
        engine::createGameObject("ReplayRecorder").addComponent<ReplayRecorder>();
    });
    scenes.registerScene("localMultiGame", [options](engine::Scene& scene) {
        recordCommandLineChoice(options);
        buildLocalMultiGameScene(scene);
        if (options.autoplay) engine::createGameObject("AutoPlayer").addComponent<AutoPlayer>();
        engine::createGameObject("ReplayRecorder").addComponent<ReplayRecorder>();
    });
    scenes.registerScene("prematch", buildPrematchScene);
    // Unlike the solo and local matches, this one gets no ReplayRecorder.
    scenes.registerScene("onlineMultiGame", [options](engine::Scene& scene) {
        recordCommandLineChoice(options);
        buildOnlineMultiGameScene(scene);
        if (options.autoplay) engine::createGameObject("AutoPlayer").addComponent<AutoPlayer>();
    });
    scenes.registerScene("ReplayGame", buildReplayGameScene);
}

// The list is written by hand, apart from the registrations, so a newly registered scene appears
// here only once its name is added.
std::vector<std::string> gameSceneNames() {
    return {"MainMenu", "SoloGame", "localMultiGame", "prematch", "onlineMultiGame",
            "Shop",     "Cartes",   "DemoScene",      "Showcase"};
}
