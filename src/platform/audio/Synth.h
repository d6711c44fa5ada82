#pragma once
// Small DSP building blocks for synthesising sounds at start-up instead of shipping sample files.
// Buffers are mono floats nominally in [-1, 1]; every function is deterministic (noise takes a seed).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace engine::synth {

using Buffer = std::vector<float>;

enum class Wave { Sine, Square, Saw, Triangle };
enum class Sweep { Linear, Exponential };

// Number of whole samples in `seconds` (negative durations give 0).
std::size_t samplesFor(float seconds, int rate);
// Equal-tempered pitch of a MIDI note number (69 = A4 = 440 Hz).
float noteHz(float midiNote);

// Deterministic pseudo-random generator: advances `state` (never leave it at 0) and returns [0, 1).
float nextRandom(std::uint32_t& state);

Buffer silence(float seconds, int rate);

// Oscillators. The frequency glides from `fromHz` to `toHz` over the buffer; a band-limited
// square and saw keep high notes from aliasing into harsh whistles.
Buffer tone(Wave wave, float fromHz, float toHz, float seconds, int rate, Sweep sweep = Sweep::Exponential);
Buffer tone(Wave wave, float hz, float seconds, int rate);
// Same, following an arbitrary per-sample frequency curve (vibrato, steps, doppler).
Buffer oscillator(Wave wave, const Buffer& frequencyHz, int rate, float startPhase = 0.0f);
// A frequency curve for `oscillator`.
Buffer sweepCurve(float fromHz, float toHz, float seconds, int rate, Sweep sweep = Sweep::Exponential);

// Noise at roughly unit peak. Pink falls 3 dB and brown 6 dB per octave.
Buffer whiteNoise(float seconds, int rate, std::uint32_t seed);
Buffer pinkNoise(float seconds, int rate, std::uint32_t seed);
Buffer brownNoise(float seconds, int rate, std::uint32_t seed);

// Envelopes, applied in place. ADSR holds the gate until `release` seconds before the end,
// then falls to exactly zero on the last sample.
void applyAdsr(Buffer& buffer, int rate, float attack, float decay, float sustain, float release);
// Linear attack, then exp(-t / tau) from the peak.
void applyExpDecay(Buffer& buffer, int rate, float attack, float tau);
void fadeIn(Buffer& buffer, int rate, float seconds);
void fadeOut(Buffer& buffer, int rate, float seconds);
// Element-wise product (ring modulation or a custom envelope); a shorter `other` silences the rest.
void multiply(Buffer& buffer, const Buffer& other);

// Filters, applied in place, each starting from a zero state.
void lowPass(Buffer& buffer, int rate, float cutoffHz);
void lowPassSweep(Buffer& buffer, int rate, float fromHz, float toHz);
void highPass(Buffer& buffer, int rate, float cutoffHz);
// Resonant band-pass with unity gain at the centre; higher q rings longer.
void bandPass(Buffer& buffer, int rate, float centreHz, float q);
void bandPassSweep(Buffer& buffer, int rate, float fromHz, float toHz, float q);

// Adds `source * gain` into `target` from sample `offset`, growing the target as needed.
void mixInto(Buffer& target, const Buffer& source, std::size_t offset, float gain = 1.0f);
// Same, but what runs past the end wraps to the start: a note's tail carries over the loop joint.
void mixLooped(Buffer& target, const Buffer& source, std::size_t offset, float gain = 1.0f);

void applyGain(Buffer& buffer, float gain);
// tanh saturation: rounds off peaks instead of hard clipping; output never exceeds +-1.
void softClip(Buffer& buffer, float drive = 1.0f);
float peak(const Buffer& buffer);
float rms(const Buffer& buffer);
// Scales so the largest magnitude equals `targetPeak`; a silent buffer is left as it is.
void normalize(Buffer& buffer, float targetPeak);

// Mono int16 clip; samples are clamped to [-1, 1] and rounded.
AudioClip toClip(std::string name, const Buffer& buffer, int rate);

}  // namespace engine::synth
