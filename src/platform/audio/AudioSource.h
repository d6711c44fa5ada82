#pragma once
// Plays clips from an object: one clip at a time (play/stop) plus fire-and-forget one-shots.
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

namespace engine {

class AudioSource : public Component {
public:
    const AudioClip* clip = nullptr;
    float volume = 1.0f;
    bool loop = false;
    bool mute = false;  // keeps playing, silently, so unmuting resumes where the clip is
    bool playOnAwake = false;

    void play();
    void stop();
    void pause() { stop(); }
    bool isPlaying() const;
    void playOneShot(const AudioClip& clip, float volumeScale = 1.0f);
    void setVolume(float v);

    void start() override;
    // Applies a change of `mute` or `volume` made by assignment to the playing clip.
    void update() override;
    void onDisable() override;
    void onDestroy() override;

private:
    float audibleVolume() const { return mute ? 0.0f : volume; }

    int voice_ = -1;
    float appliedVolume_ = 0;
};

}  // namespace engine
