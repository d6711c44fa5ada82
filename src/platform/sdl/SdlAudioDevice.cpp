#include "platform/sdl/SdlAudioDevice.h"

#include <algorithm>

#include <SDL.h>
#include <SDL_mixer.h>
#include <fcntl.h>
#include <spdlog/spdlog.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/audio/ResampledClip.h"

namespace engine {

namespace {
constexpr int kRate = 44100;
constexpr int kChannels = 2;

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
    Mix_HookMusic(nullptr, nullptr);  // returns once the device's thread has left our mix
    if (leaveOpen_) return;
    Mix_CloseAudio();
}

bool SdlAudioDevice::opened() {
    if (probe_.joinable()) probe_.join();
    return opened_;
}

void SdlAudioDevice::leaveOpenAtExit() {
    const std::lock_guard lock(mutex_);
    leaveOpen_ = true;
}

bool SdlAudioDevice::abandonIfProbing() {
    const std::lock_guard lock(mutex_);
    if (!leaveOpen_ || ready_) return false;
    abandoned_ = true;
    return true;
}

// On the probe thread. Only stderr is silenced: the game's own log goes to stdout.
void SdlAudioDevice::probe() {
    bool ok = withStderrSilenced([this] { return open(); });
    const bool fellBack = !ok;
    std::string reason;
    if (fellBack) {
        reason = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        ok = open();
    }
    const std::lock_guard lock(mutex_);
    ready_ = true;
    // Abandoned: the process is ending, and its log and clips may be gone already.
    if (abandoned_) {
        SDL_TLSCleanup();
        return;
    }
    if (fellBack && ok)
        spdlog::warn("No sound device: playing silently ({})", reason);
    else if (fellBack)
        spdlog::warn("No sound device ({}) and the dummy driver failed ({}): the game runs without sound", reason,
                     Mix_GetError());
    std::uint16_t format = 0;
    if (ok && Mix_QuerySpec(&rate_, &format, &channels_) != 0 && format == AUDIO_S16SYS) {
        mixer_ = std::make_unique<VoiceMixer>(rate_, channels_);
        Mix_HookMusic(&SdlAudioDevice::mixInto, this);
    } else if (ok) {
        spdlog::warn("The sound device opened in a format we don't mix ({:#x}): the game runs without sound", format);
        ok = false;
    }
    opened_ = ok;
    startWaiting();
    SDL_TLSCleanup();  // SDL's error text for this thread, which SDL frees only for its own threads
}

bool SdlAudioDevice::open() { return Mix_OpenAudio(kRate, AUDIO_S16SYS, kChannels, 1024) == 0; }

// On the device's thread: the whole stream is our mix, SDL_mixer's own channels stay unused.
void SdlAudioDevice::mixInto(void* device, std::uint8_t* stream, int bytes) {
    auto& self = *static_cast<SdlAudioDevice*>(device);
    const auto frameBytes = static_cast<std::size_t>(self.channels_) * sizeof(std::int16_t);
    self.mixer_->mix(reinterpret_cast<std::int16_t*>(stream), static_cast<std::size_t>(bytes) / frameBytes);
}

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
    const ResampledClip pcm(clip, rate_);
    if (pcm.frames() == 0 && !clip.samples.empty())
        spdlog::error("Clip '{}' ({} Hz, {} channels) can't be converted", clip.name, clip.sampleRate, clip.channels);
    return mixer_->play(pcm, volume, loop, voice);
}

SdlAudioDevice::Waiting* SdlAudioDevice::waitingOf(int voice) {
    const auto it =
        std::find_if(waiting_.begin(), waiting_.end(), [voice](const Waiting& w) { return w.voice == voice; });
    return it == waiting_.end() ? nullptr : &*it;
}

void SdlAudioDevice::stop(int voice) {
    const std::lock_guard lock(mutex_);
    if (const Waiting* w = waitingOf(voice)) waiting_.erase(waiting_.begin() + (w - waiting_.data()));
    if (opened_) mixer_->stop(voice);
}

bool SdlAudioDevice::isPlaying(int voice) const {
    const std::lock_guard lock(mutex_);
    if (std::any_of(waiting_.begin(), waiting_.end(), [voice](const Waiting& w) { return w.voice == voice; }))
        return true;
    return opened_ && mixer_->isPlaying(voice);
}

void SdlAudioDevice::setVolume(int voice, float volume) {
    const std::lock_guard lock(mutex_);
    if (Waiting* w = waitingOf(voice)) w->volume = volume;
    if (opened_) mixer_->setVolume(voice, volume);
}

void SdlAudioDevice::stopAll() {
    const std::lock_guard lock(mutex_);
    waiting_.clear();
    if (opened_) mixer_->stopAll();
}

}  // namespace engine
