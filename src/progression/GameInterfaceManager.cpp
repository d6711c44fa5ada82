#include "progression/GameInterfaceManager.h"

#include <spdlog/spdlog.h>

#include "platform/core/Singleton.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/PreferencesStore.h"
#include "ui/sound/SoundLibrary.h"
#include "ui/sound/soundManager.h"

void GameInterfaceManager::awake() {
    engine::registerNewest(Instance, *this);
    bindInvokable("startMusic", &GameInterfaceManager::startMusic);
}

void GameInterfaceManager::start() { invoke("startMusic", musicDelay); }

void GameInterfaceManager::startMusic() {
    engine::AudioSource* source = battleMusic.get();
    auto& prefs = engine::Engine::current().prefs();
    if (!source || prefs.getInt("mainMusic", 0) != 1) return;
    source->clip = &SoundLibrary::get("music_battle");
    source->loop = true;
    source->mute = prefs.getString("setsound", "on") == "off";
    source->play();
}

void GameInterfaceManager::showEndGame() {
    // The result's stinger; a one-shot goes on playing over the next scene.
    if (soundManager* sound = soundManager::Instance.get()) {
        const bool won = engine::Engine::current().prefs().getString("lastWinner", "") == "Player1";
        sound->playFXSound(won ? sound->youWin : sound->youLost);
    }
    engine::SceneManager& scenes = engine::Engine::current().scenes();
    if (!scenes.hasScene("MainMenu")) {
        spdlog::info("No end-of-match screen yet and no home screen to return to");
        return;
    }
    scenes.loadScene("MainMenu");
}
