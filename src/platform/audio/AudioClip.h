#pragma once
// A decoded or synthesised sound: interleaved signed 16-bit PCM.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    int channels = 1;
    std::vector<int16_t> samples;  // interleaved when channels > 1

    float lengthSeconds() const {
        if (sampleRate <= 0 || channels <= 0) return 0.0f;
        const std::size_t frames = samples.size() / static_cast<std::size_t>(channels);
        return static_cast<float>(frames) / static_cast<float>(sampleRate);
    }
};

}  // namespace engine
