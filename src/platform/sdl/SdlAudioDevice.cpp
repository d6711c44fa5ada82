#include "platform/sdl/SdlAudioDevice.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include <SDL.h>
#include <SDL_mixer.h>
#include <fcntl.h>
#include <spdlog/spdlog.h>
#include <unistd.h>

#include <cstdio>

#include "platform/audio/AudioClip.h"

namespace engine {

namespace {
constexpr int kRate = 44100;
constexpr int kChannels = 2;
constexpr int kMixerChannels = 32;

int mixerVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

// With no sound card, ALSA and the sound-server clients SDL tries print lines of their own errors
// to stderr; the probe runs with stderr on /dev/null so that our one line says it instead.
template <class Probe>
bool withStderrSilenced(Probe probe) {
    std::fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved >= 0 && null >= 0) dup2(null, STDERR_FILENO);
    if (null >= 0) close(null);
    const bool result = probe();
    std::fflush(stderr);
    if (saved >= 0) {
        dup2(saved, STDERR_FILENO);
        close(saved);
    }
    return result;
}
}  // namespace

SdlAudioDevice::SdlAudioDevice() : probe_([this] { probe(); }) {}

SdlAudioDevice::~SdlAudioDevice() {
    if (probe_.joinable()) probe_.join();
    if (!opened_) return;
    Mix_HaltChannel(-1);
    if (leaveOpen_) return;
    chunks_.clear();
    Mix_CloseAudio();
}

bool SdlAudioDevice::opened() {
    if (probe_.joinable()) probe_.join();
    return opened_;
}

void SdlAudioDevice::leaveOpenAtExit() { leaveOpen_ = true; }

// On the probe thread. Only stderr is silenced: the game's own log goes to stdout.
void SdlAudioDevice::probe() {
    bool ok = withStderrSilenced([this] { return open(); });
    if (!ok) {
        const std::string reason = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        ok = open();
        if (ok)
            spdlog::warn("No sound device: playing silently ({})", reason);
        else
            spdlog::warn("No sound device ({}) and the dummy driver failed ({}): the game runs without sound", reason,
                         Mix_GetError());
    }
    const std::lock_guard lock(mutex_);
    ready_ = true;
    opened_ = ok;
    if (ok) {
        Mix_QuerySpec(&rate_, &format_, &channels_);
        Mix_AllocateChannels(kMixerChannels);
        channelVoice_.assign(kMixerChannels, 0);
    }
    startWaiting();
    SDL_TLSCleanup();  // SDL's error text for this thread, which SDL frees only for its own threads
}

bool SdlAudioDevice::open() { return Mix_OpenAudio(kRate, AUDIO_S16SYS, kChannels, 1024) == 0; }

void SdlAudioDevice::startWaiting() {
    if (opened_)
        for (const Waiting& w : waiting_) start(*w.clip, w.volume, w.loop, w.voice);
    waiting_.clear();
}

int SdlAudioDevice::play(const AudioClip& clip, float volume, bool loop) {
    const std::lock_guard lock(mutex_);
    if (!ready_) {
        waiting_.push_back({&clip, volume, loop, ++lastVoice_});
        return lastVoice_;
    }
    if (!opened_ || !start(clip, volume, loop, lastVoice_ + 1)) return -1;
    return ++lastVoice_;
}

bool SdlAudioDevice::start(const AudioClip& clip, float volume, bool loop, int voice) {
    Mix_Chunk* chunk = chunkFor(clip);
    if (!chunk) return false;
    const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0 || channel >= static_cast<int>(channelVoice_.size())) return false;
    Mix_Volume(channel, mixerVolume(volume));
    channelVoice_[static_cast<std::size_t>(channel)] = voice;
    return true;
}

int SdlAudioDevice::channelOf(int voice) const {
    if (voice <= 0) return -1;
    const auto it = std::find(channelVoice_.begin(), channelVoice_.end(), voice);
    return it == channelVoice_.end() ? -1 : static_cast<int>(it - channelVoice_.begin());
}

SdlAudioDevice::Waiting* SdlAudioDevice::waitingOf(int voice) {
    const auto it =
        std::find_if(waiting_.begin(), waiting_.end(), [voice](const Waiting& w) { return w.voice == voice; });
    return it == waiting_.end() ? nullptr : &*it;
}

void SdlAudioDevice::stop(int voice) {
    const std::lock_guard lock(mutex_);
    if (const Waiting* w = waitingOf(voice)) waiting_.erase(waiting_.begin() + (w - waiting_.data()));
    if (const int channel = channelOf(voice); channel >= 0) Mix_HaltChannel(channel);
}

bool SdlAudioDevice::isPlaying(int voice) const {
    const std::lock_guard lock(mutex_);
    if (std::any_of(waiting_.begin(), waiting_.end(), [voice](const Waiting& w) { return w.voice == voice; }))
        return true;
    const int channel = channelOf(voice);
    return channel >= 0 && Mix_Playing(channel) != 0;
}

void SdlAudioDevice::setVolume(int voice, float volume) {
    const std::lock_guard lock(mutex_);
    if (Waiting* w = waitingOf(voice)) w->volume = volume;
    if (const int channel = channelOf(voice); channel >= 0) Mix_Volume(channel, mixerVolume(volume));
}

void SdlAudioDevice::stopAll() {
    const std::lock_guard lock(mutex_);
    waiting_.clear();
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

namespace {
// Linear resampling and channel mapping of 16-bit PCM: SDL's own converter is far slower, and
// converting a music track through it costs a visible stall when the music starts.
std::vector<Uint8> resampleS16(const AudioClip& clip, int rate, int channels) {
    const int inChannels = std::max(1, clip.channels);
    const std::size_t inFrames = clip.samples.size() / static_cast<std::size_t>(inChannels);
    const double step = static_cast<double>(clip.sampleRate) / rate;
    const auto outFrames = static_cast<std::size_t>(static_cast<double>(inFrames) / step);
    std::vector<Uint8> pcm(outFrames * static_cast<std::size_t>(channels) * sizeof(std::int16_t));
    auto* out = reinterpret_cast<std::int16_t*>(pcm.data());
    for (std::size_t f = 0; f < outFrames; ++f) {
        const double at = static_cast<double>(f) * step;
        const auto i = static_cast<std::size_t>(at);
        const std::size_t j = std::min(i + 1, inFrames - 1);
        const double t = at - static_cast<double>(i);
        for (int c = 0; c < channels; ++c) {
            const std::size_t ic = static_cast<std::size_t>(std::min(c, inChannels - 1));
            const double a = clip.samples[i * static_cast<std::size_t>(inChannels) + ic];
            const double b = clip.samples[j * static_cast<std::size_t>(inChannels) + ic];
            *out++ = static_cast<std::int16_t>(a + (b - a) * t);
        }
    }
    return pcm;
}
}  // namespace

bool SdlAudioDevice::convert(const AudioClip& clip, Converted& out) const {
    if (format_ == AUDIO_S16SYS && clip.sampleRate > 0) {
        out.pcm = resampleS16(clip, rate_, channels_);
        return finish(clip, out);
    }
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
    return finish(clip, out);
}

bool SdlAudioDevice::finish(const AudioClip& clip, Converted& out) const {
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
