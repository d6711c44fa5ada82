#pragma once
// The background music, kept for the whole run: the first manager survives scene loads and the
// copies that later scenes bring remove themselves. Plays the clip of the audio source on its
// own object.
#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/InstanceSlot.h"

class musicManager : public engine::Component {
public:
    static inline engine::InstanceSlot<musicManager> Instance;

    engine::Ref<engine::AudioSource> musicAudioSource;
    std::string SoundMuteState;

    void MainMuteMusic();
    void MainPlayMusic();
    // The quick mute: flips the music and stores the new state ("setsound"), written at once.
    void MuteMusic();

    void awake() override;
    void start() override;
};
