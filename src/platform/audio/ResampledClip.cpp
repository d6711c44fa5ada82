/*
 * Computes single resampled values on demand: the constructor fixes the step and the length, and
 * sample() derives its source position from the frame number alone, so frames can be read in any
 * order.
 */
#include "platform/audio/ResampledClip.h"

#include <algorithm>

namespace engine {

ResampledClip::ResampledClip(const AudioClip& clip, int rate)
    : samples_(clip.samples.data()),
      inFrames_(clip.samples.size() / static_cast<std::size_t>(std::max(1, clip.channels))),
      inChannels_(std::max(1, clip.channels)) {
    // frames_ stays 0 here, so a caller that keeps below frames() never reads samples that don't
    // exist.
    if (inFrames_ == 0 || clip.sampleRate <= 0 || rate <= 0) return;
    step_ = static_cast<double>(clip.sampleRate) / rate;
    frames_ = static_cast<std::size_t>(static_cast<double>(inFrames_) / step_);
}

std::int16_t ResampledClip::sample(std::size_t frame, int channel) const {
    const double at = static_cast<double>(frame) * step_;
    const auto i = static_cast<std::size_t>(at);
    const std::size_t j = std::min(i + 1, inFrames_ - 1);
    const double t = at - static_cast<double>(i);
    const auto width = static_cast<std::size_t>(inChannels_);
    const auto c = static_cast<std::size_t>(std::min(channel, inChannels_ - 1));
    const double a = samples_[i * width + c];
    const double b = samples_[j * width + c];
    return static_cast<std::int16_t>(a + (b - a) * t);
}

}  // namespace engine
