#include "scenes/GameScenes.h"

#include "battle/AutoPlayer.h"
#include "battle/PersistentManagerScript.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "scenes/MainMenuScene.h"
#include "scenes/ShowcaseScene.h"
#include "scenes/SoloGameScene.h"

namespace {

// The command line stands in for the home screen's choice of mode: it fills the cross-scene
// record when the record is first made, and never overrides a choice made in the game.
void recordCommandLineChoice() {
    if (PersistentManagerScript::Instance) return;
    PersistentManagerScript& record = PersistentManagerScript::get();
    record.IA_Level = appOptions().aiLevel;
    record.playWithCards = appOptions().cards;
}

}  // namespace

void registerGameScenes(engine::SceneManager& scenes) {
    scenes.registerScene("Showcase", ShowcaseScene::build);
    scenes.registerScene("MainMenu", buildMainMenuScene);
    scenes.registerScene("SoloGame", [](engine::Scene& scene) {
        recordCommandLineChoice();
        buildSoloGameScene(scene);
        if (appOptions().autoplay) engine::createGameObject("AutoPlayer").addComponent<AutoPlayer>();
    });
}

AppOptions& appOptions() {
    static AppOptions options;
    return options;
}
