/*
 * Routes effects to one audio source and applies the two switches that can silence them. A played
 * Sound is resolved to a clip and goes out as a one-shot. The "mainSFx" setting is read afresh on
 * each play, while the quick mute lives in the source's mute flag, first set up in awake. Effects
 * without a clip of their own stay silent until they have a library name, which loadDefaultClips
 * gives them.
 */
#include "ui/sound/soundManager.h"

#include <array>

#include "platform/core/Singleton.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/PreferencesStore.h"
#include "records/PersistentManagerScript.h"
#include "ui/sound/SoundLibrary.h"

namespace {

struct Effect {
    const char* name;
    soundManager::Sound soundManager::*sound;
};

// The effects by their clip names, in the manager's field order.
constexpr std::array<Effect, 25> kEffects{{
    {"expfire", &soundManager::expfire},
    {"exphit", &soundManager::exphit},
    {"expongrass", &soundManager::expongrass},
    {"usingcard", &soundManager::usingcard},
    {"youWin", &soundManager::youWin},
    {"youLost", &soundManager::youLost},
    {"rewarded", &soundManager::rewarded},
    {"rewardedmp", &soundManager::rewardedmp},
    {"unlock", &soundManager::unlock},
    {"tick", &soundManager::tick},
    {"knob", &soundManager::knob},
    {"coins", &soundManager::coins},
    {"planes", &soundManager::planes},
    {"bombWistle", &soundManager::bombWistle},
    {"dronehum", &soundManager::dronehum},
    {"missilehum", &soundManager::missilehum},
    {"dome", &soundManager::dome},
    {"jamm", &soundManager::jamm},
    {"rankUpgrade", &soundManager::rankUpgrade},
    {"rankDowngrade", &soundManager::rankDowngrade},
    {"unitLift", &soundManager::unitLift},
    {"unitDrop", &soundManager::unitDrop},
    {"unitRefused", &soundManager::unitRefused},
    {"unitTurn", &soundManager::unitTurn},
    {"buttonClick", &soundManager::buttonClick},
}};

engine::PreferencesStore& prefs() { return engine::Engine::current().prefs(); }

}  // namespace

void soundManager::awake() {
    engine::registerNewest(Instance, *this);
    SoundMuteState = prefs().getString("setsound", "on");
    SFxAudioSource = getComponent<engine::AudioSource>();
    // The branches exclude each other because MuteSFx toggles: after MainMuteSFx has set mute to
    // true, a flip would turn the sound back on.
    if (prefs().getInt("mainSFx", 0) == 0)
        MainMuteSFx();
    else if (SoundMuteState == "off")
        MuteSFx();
}

void soundManager::start() { PersistentManagerScript::get().muteState = SoundMuteState; }

const engine::AudioClip* soundManager::Sound::resolve() const {
    // A clip set directly wins over the name. The address can be kept because the library's
    // references last for the whole run; an unknown name yields an empty clip, not null.
    if (clip) return clip;
    return libraryName ? &SoundLibrary::get(libraryName) : nullptr;
}

void soundManager::playFXSound(const Sound& sound) {
    // Checked first: with effects off, a clip not made yet is not synthesised for nothing.
    if (prefs().getInt("mainSFx", 0) != 1) return;
    if (const engine::AudioClip* clip = sound.resolve()) playDirectFXSound(*clip);
}

void soundManager::play(Sound soundManager::*effect) {
    if (soundManager* sounds = Instance.get()) sounds->playFXSound(sounds->*effect);
}

void soundManager::playDirectFXSound(const engine::AudioClip& clip) {
    // Tested here too, since a caller may pass a clip without going through playFXSound; a missing
    // key reads as 0 and plays nothing.
    if (prefs().getInt("mainSFx", 0) != 1) return;
    if (engine::AudioSource* source = EffectsSource()) source->playOneShot(clip, kEffectVolume);
}

void soundManager::MainMuteSFx() {
    if (engine::AudioSource* source = EffectsSource()) source->mute = true;
}

void soundManager::MainPlaySFx() {
    if (engine::AudioSource* source = EffectsSource()) source->mute = false;
}

void soundManager::MuteSFx() {
    if (engine::AudioSource* source = EffectsSource()) source->mute = !source->mute;
}

engine::AudioSource* soundManager::EffectsSource() {
    if (!SFxAudioSource) SFxAudioSource = getComponent<engine::AudioSource>();
    return SFxAudioSource.get();
}

void soundManager::loadDefaultClips() {
    // Only the names are stored, so nothing is synthesised here.
    for (const Effect& effect : kEffects) (this->*effect.sound).libraryName = effect.name;
}

void soundManager::ensureFirstRunDefaults() {
    engine::PreferencesStore& store = prefs();
    // Each key is tested on its own, so a stored 0 or "off" survives. A manager that wakes before
    // the keys exist reads "mainSFx" as 0 and mutes its source.
    if (!store.hasKey("mainMusic")) store.setInt("mainMusic", 1);
    if (!store.hasKey("mainSFx")) store.setInt("mainSFx", 1);
    if (!store.hasKey("setsound")) store.setString("setsound", "on");
}
