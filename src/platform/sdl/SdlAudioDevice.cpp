#include "platform/sdl/SdlAudioDevice.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <SDL.h>
#include <SDL_mixer.h>
#include <spdlog/spdlog.h>

#include "platform/audio/AudioClip.h"

namespace engine {

namespace {
constexpr int kRate = 44100;
constexpr int kChannels = 2;
constexpr int kMixerChannels = 32;

int mixerVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }
}  // namespace

SdlAudioDevice::SdlAudioDevice() {
    if (!open()) {
        spdlog::warn("No audio device ({}); sound plays through SDL's dummy driver", Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        if (!open()) {
            spdlog::warn("Even the dummy audio driver failed ({}); the game runs without sound", Mix_GetError());
            return;
        }
    }
    opened_ = true;
    Mix_QuerySpec(&rate_, &format_, &channels_);
    Mix_AllocateChannels(kMixerChannels);
    channelVoice_.assign(kMixerChannels, 0);
}

SdlAudioDevice::~SdlAudioDevice() {
    if (!opened_) return;
    Mix_HaltChannel(-1);
    chunks_.clear();
    Mix_CloseAudio();
}

bool SdlAudioDevice::open() { return Mix_OpenAudio(kRate, AUDIO_S16SYS, kChannels, 1024) == 0; }

int SdlAudioDevice::play(const AudioClip& clip, float volume, bool loop) {
    Mix_Chunk* chunk = opened_ ? chunkFor(clip) : nullptr;
    if (!chunk) return -1;
    const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0 || channel >= static_cast<int>(channelVoice_.size())) return -1;
    Mix_Volume(channel, mixerVolume(volume));
    channelVoice_[channel] = ++lastVoice_;
    return lastVoice_;
}

int SdlAudioDevice::channelOf(int voice) const {
    if (voice <= 0) return -1;
    const auto it = std::find(channelVoice_.begin(), channelVoice_.end(), voice);
    return it == channelVoice_.end() ? -1 : static_cast<int>(it - channelVoice_.begin());
}

void SdlAudioDevice::stop(int voice) {
    if (const int channel = channelOf(voice); channel >= 0) Mix_HaltChannel(channel);
}

bool SdlAudioDevice::isPlaying(int voice) const {
    const int channel = channelOf(voice);
    return channel >= 0 && Mix_Playing(channel) != 0;
}

void SdlAudioDevice::setVolume(int voice, float volume) {
    if (const int channel = channelOf(voice); channel >= 0) Mix_Volume(channel, mixerVolume(volume));
}

void SdlAudioDevice::stopAll() {
    if (opened_) Mix_HaltChannel(-1);
}

Mix_Chunk* SdlAudioDevice::chunkFor(const AudioClip& clip) {
    if (clip.samples.empty()) return nullptr;
    Converted& entry = chunks_[&clip];
    // Another clip may now live at a freed clip's address.
    if (entry.chunk && entry.source == clip.samples.data() && entry.sourceCount == clip.samples.size())
        return entry.chunk.get();
    haltChunk(entry.chunk.get());
    entry = Converted{};
    if (!convert(clip, entry)) {
        chunks_.erase(&clip);
        return nullptr;
    }
    return entry.chunk.get();
}

bool SdlAudioDevice::convert(const AudioClip& clip, Converted& out) const {
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(clip.channels), clip.sampleRate, format_,
                          static_cast<Uint8>(channels_), rate_) < 0) {
        spdlog::error("Clip '{}' ({} Hz, {} channels) can't be converted: {}", clip.name, clip.sampleRate,
                      clip.channels, SDL_GetError());
        return false;
    }
    const std::size_t bytes = clip.samples.size() * sizeof(std::int16_t);
    out.pcm.resize(bytes * static_cast<std::size_t>(std::max(1, cvt.len_mult)));
    std::memcpy(out.pcm.data(), clip.samples.data(), bytes);
    cvt.buf = out.pcm.data();
    cvt.len = static_cast<int>(bytes);
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
        spdlog::error("Clip '{}' couldn't be converted: {}", clip.name, SDL_GetError());
        return false;
    }
    out.pcm.resize(static_cast<std::size_t>(cvt.needed ? cvt.len_cvt : cvt.len));
    out.chunk.reset(Mix_QuickLoad_RAW(out.pcm.data(), static_cast<Uint32>(out.pcm.size())));
    out.source = clip.samples.data();
    out.sourceCount = clip.samples.size();
    return out.chunk != nullptr;
}

void SdlAudioDevice::haltChunk(const Mix_Chunk* chunk) {
    if (!chunk) return;
    for (int channel = 0; channel < static_cast<int>(channelVoice_.size()); ++channel)
        if (Mix_GetChunk(channel) == chunk) Mix_HaltChannel(channel);
}

}  // namespace engine
