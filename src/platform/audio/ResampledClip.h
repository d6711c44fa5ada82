#pragma once
// A clip read at the device's rate and in any channel count, interpolated linearly frame by frame as the
// mixer asks for it: no converted copy is kept (a music loop converted would take megabytes), and
// SDL's own converter is far slower.
#include <cstddef>
#include <cstdint>

#include "platform/audio/AudioClip.h"

namespace engine {

class ResampledClip {
public:
    ResampledClip() = default;
    // Refers to the clip's samples, which must outlive it. No frames for a clip without samples or
    // without a sample rate.
    ResampledClip(const AudioClip& clip, int rate);

    // The clip's length at the target rate.
    std::size_t frames() const { return frames_; }
    // Channel `channel` of output frame `frame` (below frames()); a mono clip feeds every channel.
    std::int16_t sample(std::size_t frame, int channel) const;

private:
    const std::int16_t* samples_ = nullptr;
    std::size_t inFrames_ = 0;
    int inChannels_ = 1;
    double step_ = 1.0;  // source frames per output frame
    std::size_t frames_ = 0;
};

}  // namespace engine
