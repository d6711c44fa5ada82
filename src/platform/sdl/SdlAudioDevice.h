#pragma once
// Plays clips through SDL_mixer. Each clip is converted to the device's format once and kept by
// its address. With no sound card the dummy driver plays in silence, and when even that fails
// nothing plays: the game never stops for want of sound.
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioDevice.h"
#include "platform/sdl/SdlDeleter.h"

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

    bool opened() const { return opened_; }

private:
    struct Converted {
        const std::int16_t* source = nullptr;  // the clip's samples when converted
        std::size_t sourceCount = 0;
        std::vector<std::uint8_t> pcm;  // the chunk plays from here
        ChunkPtr chunk;
    };

    bool open();
    Mix_Chunk* chunkFor(const AudioClip& clip);
    bool convert(const AudioClip& clip, Converted& out) const;
    bool finish(const AudioClip& clip, Converted& out) const;
    void haltChunk(const Mix_Chunk* chunk);
    int channelOf(int voice) const;

    bool opened_ = false;
    int rate_ = 0;
    std::uint16_t format_ = 0;
    int channels_ = 0;
    std::unordered_map<const AudioClip*, Converted> chunks_;
    std::vector<int> channelVoice_;  // the voice each mixer channel plays (or last played)
    int lastVoice_ = 0;
};

}  // namespace engine
