/*
 * Turns an object's sound settings into calls on the runtime's audio device, tracking at most one
 * voice. Starting a clip keeps its voice id and the volume sent with it; the frame update compares
 * against that volume and calls the device only when it differs.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioDevice.h"
#include "platform/core/Runtime.h"

namespace engine {

namespace {
AudioDevice& device() { return *Runtime::current().service<AudioDevice>(); }
}  // namespace

void AudioSource::play() {
    // Without this, overwriting voice_ would leave the old clip playing with nothing able to stop
    // it.
    stop();
    if (!clip) return;
    appliedVolume_ = audibleVolume();
    voice_ = device().play(*clip, appliedVolume_, loop);
}

void AudioSource::stop() {
    if (voice_ < 0) return;
    device().stop(voice_);
    voice_ = -1;
}

bool AudioSource::isPlaying() const { return voice_ >= 0 && device().isPlaying(voice_); }

void AudioSource::playOneShot(const AudioClip& oneShot, float volumeScale) {
    // The voice id is dropped, so stop() and later volume changes don't reach a one-shot.
    if (!mute) device().play(oneShot, volume * volumeScale, false);
}

void AudioSource::setVolume(float v) {
    volume = v;
    update();
}

void AudioSource::start() {
    if (playOnAwake) play();
}

void AudioSource::update() {
    if (voice_ < 0 || audibleVolume() == appliedVolume_) return;
    appliedVolume_ = audibleVolume();
    device().setVolume(voice_, appliedVolume_);
}

void AudioSource::onDisable() { stop(); }
void AudioSource::onDestroy() { stop(); }

}  // namespace engine
