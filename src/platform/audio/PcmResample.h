#pragma once
// Brings a clip to the device's rate and channel count, linearly: SDL's own converter is far
// slower, and converting a music track through it costs a visible stall when the music starts.
#include <cstdint>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace engine {

// Empty for a clip without samples or without a sample rate.
std::vector<std::int16_t> resamplePcm(const AudioClip& clip, int rate, int channels);

}  // namespace engine
