#pragma once
// The sound effects of a scene: the catalogue of effects the game plays by name, and the effects
// source. Effects play only while the effects setting ("mainSFx") is exactly 1; the quick mute
// flips the source's mute flag. One per scene: a newer manager destroys the older one's object.
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/InstanceSlot.h"

class soundManager : public engine::Component {
public:
    // One effect: its clip, or the library name of a clip synthesised on first play.
    struct Sound {
        const engine::AudioClip* clip = nullptr;
        const char* libraryName = nullptr;
        const engine::AudioClip* resolve() const;
    };

    static inline engine::InstanceSlot<soundManager> Instance;

    std::string SoundMuteState;
    std::string MainSFxMuteState;
    Sound expfire, exphit, expongrass, usingcard, youWin, youLost, rewarded, rewardedmp, unlock, tick, knob, coins,
        planes, bombWistle, dronehum, missilehum, dome, jamm, rankUpgrade, rankDowngrade;
    // Placement and interface feedback: a long press lifts a unit, a drop sets it down or is refused,
    // a tap turns it; every battle button and dialog button clicks.
    Sound unitLift, unitDrop, unitRefused, unitTurn, buttonClick;
    engine::Ref<engine::AudioSource> SFxAudioSource;

    static constexpr float kEffectVolume = 0.7f;

    // Plays the effect once over whatever is playing, when effects are switched on.
    void playFXSound(const Sound& sound);
    void playDirectFXSound(const engine::AudioClip& clip);
    // Plays one of the effects on the scene's manager; nothing in a scene without one.
    static void play(Sound soundManager::*effect);
    void MainMuteSFx();
    void MainPlaySFx();
    // The quick mute; MuteMusic, always called with it, stores the value.
    void MuteSFx();
    // The effects source, taken from this object when not yet set; null when it has none.
    engine::AudioSource* EffectsSource();

    // Gives every effect the library's clip of its own name, synthesised when first played.
    void loadDefaultClips();
    // Until the home screen's first-run step exists: switches music and effects on and the quick
    // mute to "on" for the keys not stored yet.
    static void ensureFirstRunDefaults();

    void awake() override;
    void start() override;
};
