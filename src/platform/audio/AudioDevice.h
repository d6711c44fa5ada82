#pragma once
// Where audio sources play their clips: SDL_mixer in the app, silent in headless runs.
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

// Plays nothing, but remembers what was asked so tests can read it.
class SilentAudioDevice : public AudioDevice {
public:
    int play(const AudioClip&, float, bool) override { return ++plays_; }
    void stop(int) override {}
    bool isPlaying(int) const override { return false; }
    void setVolume(int, float) override {}
    void stopAll() override {}
    int playCount() const { return plays_; }

private:
    int plays_ = 0;
};

}  // namespace engine
