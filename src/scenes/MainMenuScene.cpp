#include "scenes/MainMenuScene.h"

#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/ui/CanvasGroup.h"
#include "progression/scoreManager.h"
#include "records/PersistentManagerScript.h"
#include "scenes/HomeConsent.h"
#include "scenes/HomeDecoration.h"
#include "scenes/HomeDialogs.h"
#include "scenes/HomeQuitQuestion.h"
#include "scenes/HomeRewards.h"
#include "scenes/HomeScreenParts.h"
#include "scenes/HomeSettings.h"
#include "scenes/MainMenuDefinition.h"
#include "scenes/MainMenuLayout.h"
#include "scenes/PlayerStoreDefinition.h"
#include "scenes/SceneKit.h"
#include "scenes/SceneLoaderPanel.h"
#include "services/IAPinit.h"
#include "ui/HomeManager.h"
#include "ui/HomeMusicStart.h"
#include "ui/SimpleSceneLoad.h"
#include "ui/sound/musicManager.h"
#include "ui/sound/soundManager.h"

namespace {

// The home's music, which lives on across scene loads until a battle stops it, and the effects.
void addMenuSound() {
    soundManager::ensureFirstRunDefaults();
    auto& effects = engine::createGameObject("soundManager");
    effects.addComponent<engine::AudioSource>();
    effects.addComponent<soundManager>().loadDefaultClips();

    auto& music = engine::createGameObject("musicManager");
    auto& source = music.addComponent<engine::AudioSource>();
    source.loop = true;
    source.volume = 0.5f;
    auto& start = music.addComponent<HomeMusicStart>();
    start.source.reset(&source);
    start.clipName = "music_home";
    music.addComponent<musicManager>();
}

// The home screen's own player store, with the rank bounds of the scene data.
scoreManager& addPlayerStore() {
    auto& store = engine::createGameObject("scoreManager").addComponent<scoreManager>();
    store.onHome = true;
    PlayerStoreDefinition::load().applyTo(store);
    return store;
}

}  // namespace

// The data is read before anything is made, so unusable data leaves no half-built scene behind.
void buildMainMenuScene(engine::Scene&) {
    const MainMenuDefinition definition = MainMenuDefinition::load();
    auto& camera = engine::createGameObject("Main Camera");
    camera.setTag("MainCamera");
    camera.transform().setPosition(definition.cameraStart);
    camera.addComponent<engine::Camera>().backgroundColor = definition.background;
    PersistentManagerScript::get();
    SimpleSceneLoad& loader = addSceneLoader();
    scoreManager& store = addPlayerStore();
    addHomeDecoration();
    // Credits at start a pack an earlier run or a closed shop was paid for but never credited.
    engine::createGameObject("IAPinit").addComponent<IAPinit>().onHome = true;

    auto& canvas = kit::canvas("MenuCanvas", 0);
    // The home screen's own controls, whose pointer hits the dialogs switch off while open.
    auto& controls = kit::fullScreen(canvas, "HomeControls");
    auto& controlsGroup = controls.addComponent<engine::CanvasGroup>();
    HomeScreenParts parts;
    home_screen::addTopBar(controls, parts);
    home_screen::addCentre(controls, parts);
    home_screen::addBottomBar(controls, parts);
    addMainMenuLayout(canvas, parts);
    addHomeQuitQuestion(canvas);
    HomeManager& home = *HomeManager::Instance;
    home_screen::wire(home, parts, store);
    home.inputGroup.reset(&controlsGroup);
    home.SmScLd.reset(&loader.gameObject());
    home.storePage = definition.storePage;
    home.animDelay = definition.animDelay;
    addHomeRewards(canvas);
    addHomeSettings(canvas);
    addHomeDialogs(canvas);
    addHomeConsent(canvas);
    addMenuSound();
}
