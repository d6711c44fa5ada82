#include "scenes/MainMenuScene.h"

#include <string>

#include "records/PersistentManagerScript.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/locale/Localization.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenes/SceneKit.h"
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

void buildMainMenuScene(engine::Scene&) {
    auto& locale = engine::Engine::current().locale();
    auto& camera = engine::createGameObject("Main Camera");
    camera.setTag("MainCamera");
    camera.transform().setPosition({0, 0, -10});
    camera.addComponent<engine::Camera>().backgroundColor = {74, 122, 92, 255};
    PersistentManagerScript::get();

    auto& canvas = kit::canvas("MenuCanvas", 0);
    kit::image(canvas, "background", {{0.5f, 0.5f}, {0, 0}, {1920, 1080}}, "background");
    auto& title = kit::label(canvas, "title", {{0.5f, 1}, {0, -200}, {1400, 160}}, locale.get("title"), 110);
    title.bold = true;
    kit::label(canvas, "chooseLevel", {{0.5f, 0.5f}, {0, 140}, {1200, 80}}, locale.get("chooseLevel"), 52);
    const char* phrases[3] = {"AI_Easy", "AI_Normal", "AI_Hard"};
    const char* sprites[3] = {"button_green", "button_blue", "button_red"};
    for (int level = 0; level < 3; ++level) {
        kit::button(canvas, phrases[level], {{0.5f, 0.5f}, {-420.0f + 420.0f * level, -60}, {360, 120}},
                    sprites[level], locale.get(phrases[level]), [level] {
                        if (soundManager::Instance) soundManager::Instance->playFXSound(soundManager::Instance->tick);
                        PersistentManagerScript::get().IA_Level = level;
                        engine::Engine::current().scenes().loadScene("SoloGame");
                    });
    }
    addMenuSound();
}
