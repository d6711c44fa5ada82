#include "scenes/MainMenuScene.h"

#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/locale/Localization.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "records/PersistentManagerScript.h"
#include "scenes/HomeDecoration.h"
#include "scenes/HomeDialogs.h"
#include "scenes/HomeQuitQuestion.h"
#include "scenes/HomeRewards.h"
#include "scenes/HomeSettings.h"
#include "scenes/MainMenuDefinition.h"
#include "scenes/MainMenuLayout.h"
#include "scenes/SceneKit.h"
#include "scenes/SceneLoaderPanel.h"
#include "ui/SimpleLoadButton.h"
#include "ui/sound/SoundLibrary.h"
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
    source.clip = &SoundLibrary::get("music_home");
    source.loop = true;
    source.volume = 0.5f;
    source.playOnAwake = true;
    music.addComponent<musicManager>();
}

}  // namespace

// The data is read before anything is made, so unusable data leaves no half-built scene behind.
void buildMainMenuScene(engine::Scene&) {
    const MainMenuDefinition definition = MainMenuDefinition::load();
    auto& locale = engine::Engine::current().locale();
    auto& camera = engine::createGameObject("Main Camera");
    camera.setTag("MainCamera");
    camera.transform().setPosition(definition.cameraStart);
    camera.addComponent<engine::Camera>().backgroundColor = definition.background;
    PersistentManagerScript::get();
    addSceneLoader();
    addHomeDecoration();

    auto& canvas = kit::canvas("MenuCanvas", 0);
    kit::image(canvas, "background", definition.backgroundImage, "background");
    // The title stands on a banner of its own, so that it reads over the sky and its clouds.
    const kit::Place& titlePlace = definition.title;
    auto& banner = kit::image(canvas, "titleBanner", titlePlace, "banner");
    banner.raycastTarget = false;
    auto& title = kit::label(banner.gameObject(), "title", {}, locale.get("title"), 110);
    title.gameObject().getComponent<engine::RectTransform>()->stretch(
        titlePlace.size.x * 0.08f, titlePlace.size.y * 0.12f, titlePlace.size.x * 0.08f, titlePlace.size.y * 0.12f);
    title.bold = true;
    kit::label(canvas, "chooseLevel", definition.chooseLevel, locale.get("chooseLevel"), 52);
    const char* phrases[3] = {"AI_Easy", "AI_Normal", "AI_Hard"};
    const char* sprites[3] = {"button_green", "button_blue", "button_red"};
    kit::Place place = definition.levelButtons.first;
    for (int level = 0; level < 3; ++level) {
        auto& button = kit::button(canvas, phrases[level], place, sprites[level], locale.get(phrases[level]), nullptr);
        auto& loadButton = button.gameObject().addComponent<SimpleLoadButton>();
        button.onClick.addListener([level, ref = engine::Ref<SimpleLoadButton>(&loadButton)] {
            if (soundManager::Instance) soundManager::Instance->playFXSound(soundManager::Instance->tick);
            PersistentManagerScript::get().IA_Level = level;
            if (ref) ref->LoadScene("SoloGame");
        });
        place.position = place.position + definition.levelButtons.step;
    }
    addMainMenuLayout(canvas, definition);
    addHomeQuitQuestion(canvas);
    addHomeRewards(canvas);
    addHomeSettings(canvas);
    addHomeDialogs(canvas);
    addMenuSound();
}
