#include "ui/sound/musicManager.h"

#include "platform/engine/Engine.h"
#include "platform/prefs/PreferencesStore.h"
#include "records/PersistentManagerScript.h"

namespace {
engine::PreferencesStore& prefs() { return engine::Engine::current().prefs(); }
}  // namespace

void musicManager::awake() {
    const bool first = !Instance || Instance.get() == this;
    if (first) {
        Instance.reset(this);
        engine::dontDestroyOnLoad(gameObject());
    } else {
        // The copy still reads its settings before it goes at the end of the frame.
        engine::destroy(gameObject());
    }
    SoundMuteState = prefs().getString("setsound", "on");
    musicAudioSource = getComponent<engine::AudioSource>();
    // The run's music already plays: the copy's source must not start a second track meanwhile.
    if (!first && musicAudioSource) musicAudioSource->playOnAwake = false;
    if (prefs().getInt("mainMusic", 0) == 0)
        MainMuteMusic();
    else if (SoundMuteState == "off" && musicAudioSource)
        musicAudioSource->mute = !musicAudioSource->mute;
}

void musicManager::start() { PersistentManagerScript::get().muteState = SoundMuteState; }

void musicManager::MainMuteMusic() {
    if (!musicAudioSource) return;
    musicAudioSource->stop();
    // The source starts its clip in its own start hook, after this one has run.
    musicAudioSource->playOnAwake = false;
}

void musicManager::MainPlayMusic() {
    if (musicAudioSource) musicAudioSource->play();
}

void musicManager::MuteMusic() {
    if (!musicAudioSource) return;
    musicAudioSource->mute = !musicAudioSource->mute;
    const std::string value = musicAudioSource->mute ? "off" : "on";
    prefs().setString("setsound", value);
    prefs().save();
    PersistentManagerScript::get().muteState = value;
}
