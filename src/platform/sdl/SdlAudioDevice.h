#pragma once
// Plays clips through SDL_mixer's device with our own mix (VoiceMixer: headroom and a limiter,
// so overlapping effects never clip), which reads each clip in the device's format as it plays.
// A clip must outlive its voices. With no sound card the dummy driver plays in silence, and when even that fails
// nothing plays: the game never stops for want of sound.
//
// Finding the device can take a tenth of a second, so it is opened on a thread of its own while
// the first frames are drawn. Plays asked for until then wait and start as soon as it is open.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/VoiceMixer.h"

namespace engine {

class SdlAudioDevice : public AudioDevice {
public:
    SdlAudioDevice();
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    int play(const AudioClip& clip, float volume, bool loop) override;
    void stop(int voice) override;
    bool isPlaying(int voice) const override;
    void setVolume(int voice, float volume) override;
    void stopAll() override;

    // Waits for the device to be found; true when one (real or dummy) is open.
    bool opened();
    // At the process's end: silence the device and leave closing it to the system, which is much
    // quicker than closing it here.
    void leaveOpenAtExit();
    // After leaveOpenAtExit: when the probe is still looking for the device, it is left to end with
    // the process and what it finds is never used, so that quitting does not wait for it. True
    // then; the caller keeps this object alive to the end, as the probe still reads it.
    bool abandonIfProbing();

private:
    struct Waiting {
        const AudioClip* clip;
        float volume;
        bool loop;
        int voice;
    };

    void probe();
    bool open();
    void startWaiting();
    bool start(const AudioClip& clip, float volume, bool loop, int voice);
    Waiting* waitingOf(int voice);
    static void mixInto(void* device, std::uint8_t* stream, int bytes);

    mutable std::mutex mutex_;  // the probe thread hands the device over under it
    bool ready_ = false;        // the probe has ended, with or without a device
    bool opened_ = false;
    bool leaveOpen_ = false;
    bool abandoned_ = false;  // the process is ending: the probe's device goes unused
    int rate_ = 0;
    int channels_ = 0;
    std::unique_ptr<VoiceMixer> mixer_;  // made by the probe before it hands the device over
    std::vector<Waiting> waiting_;       // plays asked for before the device was open
    int lastVoice_ = 0;
    std::thread probe_;  // last: starts once everything above exists
};

}  // namespace engine
