#pragma once
// Plays nothing, but records every play so tests can read what would have been heard. A clip
// counts as playing until it is stopped, and a clip that does not loop also until its length has
// passed on the headless clock.
#include <string>
#include <vector>

#include "platform/audio/AudioDevice.h"

namespace engine {

class RecordingAudioDevice : public AudioDevice {
public:
    struct Play {
        std::string clip;  // the clip's name
        float volume = 0;  // the latest volume set for this voice
        bool loop = false;
    };

    // `clock` is the backend's simulated time in seconds; it must outlive the device.
    explicit RecordingAudioDevice(const double& clock) : clock_(clock) {}

    int play(const AudioClip& clip, float volume, bool loop) override;
    void stop(int voice) override;
    bool isPlaying(int voice) const override;
    void setVolume(int voice, float volume) override;
    void stopAll() override;

    // Every play in order; a voice id is its index here plus one.
    const std::vector<Play>& plays() const { return plays_; }
    int playCount() const { return static_cast<int>(plays_.size()); }
    int playsOf(const std::string& clipName) const;

private:
    struct Voice {
        double endsAt;  // clock time, or infinity for a loop
        bool stopped = false;
    };
    const Voice* voiceOf(int voice) const;

    const double& clock_;
    std::vector<Play> plays_;
    std::vector<Voice> voices_;  // parallel to plays_
};

}  // namespace engine
