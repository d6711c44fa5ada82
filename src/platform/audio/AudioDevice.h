#pragma once
// Where audio sources play their clips: SDL_mixer in the app, a silent recorder in headless
// runs (RecordingAudioDevice).
namespace engine {

struct AudioClip;

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    // Returns a voice id, or -1 when nothing can play (no device, no free channel).
    virtual int play(const AudioClip& clip, float volume, bool loop) = 0;
    virtual void stop(int voice) = 0;
    virtual bool isPlaying(int voice) const = 0;
    virtual void setVolume(int voice, float volume) = 0;
    virtual void stopAll() = 0;
};

}  // namespace engine
