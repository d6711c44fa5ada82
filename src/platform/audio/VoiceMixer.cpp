/*
 * Sums the occupied voice slots into a float scratch buffer, then turns each frame of the sum into
 * 16-bit samples through the limiter's gain. A slot belongs to a voice while its id is nonzero:
 * play claims a free one, and stop, stopAll or reaching the end of an unlooped clip resets it. The
 * gain carries over from one mix call to the next, so frames must pass through limit once each and
 * in playback order. The private helpers take no lock and count on their caller holding it.
 */
#include "platform/audio/VoiceMixer.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr float kFullScale = 32768.0f;
}  // namespace

// release_ is the step of an exponential approach: at 48000 frames a second it is 1 - e^(-1/7200),
// about 0.00014, so some 63% of the gap to the target closes in 0.15 s. Raising both arguments to
// at least 1 avoids a division by zero and an empty frame.
VoiceMixer::VoiceMixer(int rate, int channels)
    : channels_(std::max(1, channels)),
      release_(1.0 - std::exp(-1.0 / (static_cast<double>(kReleaseSeconds) * std::max(1, rate)))),
      voices_(kMaxVoices) {}

VoiceMixer::Voice* VoiceMixer::find(int voice) {
    // Free slots carry id 0, so without this test a request for voice 0 would match one of them.
    if (voice <= 0) return nullptr;
    const auto it = std::find_if(voices_.begin(), voices_.end(), [voice](const Voice& v) { return v.id == voice; });
    return it == voices_.end() ? nullptr : &*it;
}

bool VoiceMixer::play(const ResampledClip& clip, float volume, bool loop, int voice) {
    const std::lock_guard lock(mutex_);
    if (clip.frames() == 0 || voice <= 0) return false;
    const auto free = std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.id == 0; });
    if (free == voices_.end()) return false;
    *free = Voice{clip, 0, std::max(0.0f, volume), loop, voice};
    return true;
}

void VoiceMixer::stop(int voice) {
    const std::lock_guard lock(mutex_);
    if (Voice* v = find(voice)) *v = Voice{};
}

bool VoiceMixer::isPlaying(int voice) const {
    const std::lock_guard lock(mutex_);
    return voice > 0 && std::any_of(voices_.begin(), voices_.end(), [voice](const Voice& v) { return v.id == voice; });
}

void VoiceMixer::setVolume(int voice, float volume) {
    const std::lock_guard lock(mutex_);
    if (Voice* v = find(voice)) v->volume = std::max(0.0f, volume);
}

void VoiceMixer::stopAll() {
    const std::lock_guard lock(mutex_);
    std::fill(voices_.begin(), voices_.end(), Voice{});
}

void VoiceMixer::mix(std::int16_t* out, std::size_t frames) {
    const std::lock_guard lock(mutex_);
    const std::size_t samples = frames * static_cast<std::size_t>(channels_);
    if (sum_.size() < samples) sum_.resize(samples);
    std::fill_n(sum_.begin(), samples, 0.0f);
    for (Voice& v : voices_)
        if (v.id != 0) addVoice(v, frames);
    for (std::size_t f = 0; f < frames; ++f) {
        // One gain serves all channels of a frame, which keeps the balance between them. It never
        // exceeds the frame's target, so a finite sum stays within about 0.89 x 32768 = 29164 and
        // fits the 16-bit cast.
        const double g = limit(f);
        for (std::size_t c = 0; c < static_cast<std::size_t>(channels_); ++c) {
            const std::size_t i = f * static_cast<std::size_t>(channels_) + c;
            out[i] = static_cast<std::int16_t>(std::lround(sum_[i] * g));
        }
    }
}

// Adds one voice to the scratch sum; a voice that reaches its end without looping is freed.
void VoiceMixer::addVoice(Voice& v, std::size_t frames) {
    const float gain = v.volume * kHeadroom;
    float* out = sum_.data();
    for (std::size_t f = 0; f < frames; ++f) {
        // Tested before reading, so a clip that ends exactly with a period keeps its slot until
        // the next mix. A loop wraps within the period without a gap; frame 0 exists because play
        // refuses empty clips.
        if (v.frame >= v.clip.frames()) {
            if (!v.loop) {
                v = Voice{};
                return;
            }
            v.frame = 0;
        }
        for (int c = 0; c < channels_; ++c) *out++ += static_cast<float>(v.clip.sample(v.frame, c)) * gain;
        ++v.frame;
    }
}

// The gain for one frame: at once as low as its peak needs to stay under the ceiling, then
// easing back to unity so the limiting is heard as a short duck, not as distortion.
double VoiceMixer::limit(std::size_t frame) {
    float peak = 0.0f;
    for (std::size_t c = 0; c < static_cast<std::size_t>(channels_); ++c)
        peak = std::max(peak, std::fabs(sum_[frame * static_cast<std::size_t>(channels_) + c]) / kFullScale);
    // A peak of 1.4 gives 0.89 / 1.4, about 0.64.
    const double target = peak > kCeiling ? static_cast<double>(kCeiling) / peak : 1.0;
    if (target < gain_)
        gain_ = target;
    else
        gain_ += (target - gain_) * release_;
    return gain_;
}

}  // namespace engine
