/*
 * Keeps a log of plays and works out from the simulated clock which voices would still sound. play
 * appends one entry to both lists and returns the new size as the voice id. Entries are not
 * removed, even by stopAll, so ids stay valid and the two lists stay aligned.
 */
#include "platform/headless/RecordingAudioDevice.h"

#include <algorithm>
#include <limits>

#include "platform/audio/AudioClip.h"

namespace engine {

int RecordingAudioDevice::play(const AudioClip& clip, float volume, bool loop) {
    plays_.push_back({clip.name, volume, loop});
    // A two-second clip started at clock 5 ends at 7: it still plays at 6.9 but not at 7.
    const double length = loop ? std::numeric_limits<double>::infinity() : clip.lengthSeconds();
    voices_.push_back({clock_ + length});
    return static_cast<int>(plays_.size());
}

// Ids start at 1; zero, negative and unissued ids give null, which turns stop and setVolume into
// no-ops.
const RecordingAudioDevice::Voice* RecordingAudioDevice::voiceOf(int voice) const {
    if (voice <= 0 || static_cast<std::size_t>(voice) > voices_.size()) return nullptr;
    return &voices_[static_cast<std::size_t>(voice) - 1];
}

void RecordingAudioDevice::stop(int voice) {
    if (voiceOf(voice)) voices_[static_cast<std::size_t>(voice) - 1].stopped = true;
}

bool RecordingAudioDevice::isPlaying(int voice) const {
    const Voice* v = voiceOf(voice);
    return v && !v->stopped && clock_ < v->endsAt;
}

void RecordingAudioDevice::setVolume(int voice, float volume) {
    if (voiceOf(voice)) plays_[static_cast<std::size_t>(voice) - 1].volume = volume;
}

void RecordingAudioDevice::stopAll() {
    for (Voice& v : voices_) v.stopped = true;
}

int RecordingAudioDevice::playsOf(const std::string& clipName) const {
    const auto named = [&clipName](const Play& p) { return p.clip == clipName; };
    return static_cast<int>(std::count_if(plays_.begin(), plays_.end(), named));
}

}  // namespace engine
