/*
 * Converts a whole clip in one pass by stepping through the source at a fractional position and
 * blending the two neighbouring frames.
 */
#include "platform/audio/PcmResample.h"

#include <algorithm>
#include <cstddef>

namespace engine {

std::vector<std::int16_t> resamplePcm(const AudioClip& clip, int rate, int channels) {
    const int inChannels = std::max(1, clip.channels);
    const std::size_t inFrames = clip.samples.size() / static_cast<std::size_t>(inChannels);
    if (inFrames == 0 || clip.sampleRate <= 0 || rate <= 0 || channels <= 0) return {};
    // Source frames per output frame: 22050 Hz to 44100 Hz gives 0.5, so 100 frames become 200.
    const double step = static_cast<double>(clip.sampleRate) / rate;
    const auto outFrames = static_cast<std::size_t>(static_cast<double>(inFrames) / step);
    std::vector<std::int16_t> pcm(outFrames * static_cast<std::size_t>(channels));
    auto out = pcm.begin();
    for (std::size_t f = 0; f < outFrames; ++f) {
        const double at = static_cast<double>(f) * step;
        const auto i = static_cast<std::size_t>(at);
        // The last source frame has no successor, so it is blended with itself.
        const std::size_t j = std::min(i + 1, inFrames - 1);
        const double t = at - static_cast<double>(i);
        for (int c = 0; c < channels; ++c) {
            // Extra output channels repeat the last source channel; surplus source channels are
            // dropped, not mixed in.
            const auto ic = static_cast<std::size_t>(std::min(c, inChannels - 1));
            const double a = clip.samples[i * static_cast<std::size_t>(inChannels) + ic];
            const double b = clip.samples[j * static_cast<std::size_t>(inChannels) + ic];
            *out++ = static_cast<std::int16_t>(a + (b - a) * t);
        }
    }
    return pcm;
}

}  // namespace engine
