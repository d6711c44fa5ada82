#pragma once
// Sums the playing voices into the device's 16-bit stream. The sum is scaled down by a fixed
// headroom, then a peak limiter with instant attack and a slow release keeps it under a ceiling
// below full scale: several explosions at once grow louder without ever clipping.
//
// play/stop/setVolume come from the game's thread and mix from the device's, so every operation
// takes the mixer's lock. Voices read their clips' samples, which their owner keeps alive while
// they play.
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/audio/ResampledClip.h"

namespace engine {

class VoiceMixer {
public:
    static constexpr float kHeadroom = 0.7f;  // about -3 dB: two effects at full level still pass untouched
    static constexpr float kCeiling = 0.89f;  // about -1 dBFS, the limiter's highest output
    static constexpr float kReleaseSeconds = 0.15f;
    static constexpr std::size_t kMaxVoices = 32;

    VoiceMixer(int rate, int channels);

    // `clip` is read at the mixer's rate and channel count. Returns false when every voice is busy
    // or the clip has no frames.
    bool play(const ResampledClip& clip, float volume, bool loop, int voice);
    void stop(int voice);
    bool isPlaying(int voice) const;
    void setVolume(int voice, float volume);
    void stopAll();

    // Writes `frames` frames of the mix into `out` (frames x channels samples).
    void mix(std::int16_t* out, std::size_t frames);

private:
    struct Voice {
        ResampledClip clip;
        std::size_t frame = 0;  // next frame
        float volume = 1.0f;
        bool loop = false;
        int id = 0;  // 0: free
    };

    Voice* find(int voice);
    void addVoice(Voice& v, std::size_t frames);
    double limit(std::size_t frame);

    mutable std::mutex mutex_;
    int channels_;
    // In double: a float gain near 1 would stop short of it, its steps lost to rounding.
    double release_;  // per-frame share of the way back to unity gain
    double gain_ = 1.0;
    std::vector<Voice> voices_;
    std::vector<float> sum_;  // the callback's scratch, grown once to the largest period
};

}  // namespace engine
